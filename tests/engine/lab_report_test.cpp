// The lab report as the batch run writes it, in a scratch copy of the
// program directory: the PDF read back by poppler's tools (its text, its
// pages, its fonts embedded), the figures and parameters in its text
// against answers worked out here for a loop whose closed form is known,
// the actual scheme's values, the nonlinear elements, what the session
// made and the runs drawn over the present one; the SVG files parsed as
// XML with the curves' paths in them; the faults of the command line. And
// the session's record itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/lab_report/report_session.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

void WriteData(const TransferKT& v) { WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v)); }

int Shell(const std::string& command, std::string* output = nullptr) {
  const int status = std::system((command + " >out.txt 2>errors.txt").c_str());
  if (output != nullptr) *output = ReadText("out.txt") + ReadText("errors.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunModule(const std::string& arguments, const std::string& environment = "",
              std::string* output = nullptr) {
  return Shell(
      "env -u TORVIK_SESSION " + environment + " timeout 120 '" + MATLAB_S_EXE + "' " + arguments,
      output);
}

std::string PdfText(const std::string& pdf) {
  std::string text;
  EXPECT_EQ(Shell("pdftotext -layout '" + pdf + "' -"), 0);
  return ReadText("out.txt");
}

// W(s) = 10 / (s (s + 2)) as zeros and poles, a unit step from 0 to 10 s by
// 1 ms, simulated exactly: the closed loop s² + 2s + 10 has −1 ± 3j.
TransferKT SecondOrderData() {
  TransferKT v = testing_support::ZerosPolesVector(10, {}, {0, -2});
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = 10;
  v[kt::TIME_STEP] = 0.001;
  return v;
}

// The number after `label` in the text (the first one).
double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

// The lines of a text, each as its words.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    rows.push_back(words);
  }
  return rows;
}

// Whether some line holds `words` one after another.
bool HasRow(const std::string& text, const std::vector<std::string>& words) {
  for (const auto& row : Rows(text))
    for (size_t i = 0; i + words.size() <= row.size(); ++i)
      if (std::equal(words.begin(), words.end(), row.begin() + static_cast<ptrdiff_t>(i)))
        return true;
  return false;
}

bool IsNumber(const std::string& word) {
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  return !word.empty() && *end == 0;
}

class LabReport : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, dir.Path()); }
  ScratchDir dir;
};

TEST_F(LabReport, TheBatchReportHoldsTheRunsFiguresAndTheAnalysisInEmbeddedFonts) {
  WriteData(SecondOrderData());
  std::string output;
  ASSERT_EQ(RunModule("--batch --report", "", &output), 0) << output;
  ASSERT_TRUE(fs::exists("REPORT.PDF"));
  const std::string text = PdfText("REPORT.PDF");

  // The title block without a name or group given.
  const std::vector<std::vector<std::string>> rows = Rows(text);
  using Words = std::vector<std::string>;
  EXPECT_NE(std::find(rows.begin(), rows.end(), Words{"Студент", "не", "указан"}), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), Words{"Группа", "не", "указана"}), rows.end());
  // The system as entered and the closed loop's poles.
  EXPECT_NE(text.find("нули и полюсы"), std::string::npos);
  EXPECT_NE(text.find("Коэффициент K"), std::string::npos);
  EXPECT_NE(text.find("-1 ± 3j"), std::string::npos) << text;
  // The step figures of ζ = 1/√10, ωn = √10: overshoot e^(−πζ/√(1−ζ²)) =
  // e^(−π/3), peak at π/ωd = π/3 s. The grid of 1 ms puts the peak within
  // half a step, where the response is flat to 1e-6.
  EXPECT_NEAR(NumberAfter(text, "Перерегулирование: "), 100 * std::exp(-std::numbers::pi / 3),
              1e-3);
  EXPECT_NEAR(NumberAfter(text, "Время максимума: "), std::numbers::pi / 3, 1e-3);
  // The analysis, made by the batch report: the gain crossover of 10/(s(s+2))
  // where ω⁴ + 4ω² = 100, the phase margin 90° − atan(ω/2) there.
  const double wc = std::sqrt(-2 + std::sqrt(104.0));
  EXPECT_NE(text.find("Анализ системы"), std::string::npos);
  EXPECT_NE(text.find("Критерий Гурвица"), std::string::npos);
  EXPECT_NE(text.find("Таблица Рауса"), std::string::npos);
  const size_t margins = text.find("Запасы устойчивости");
  ASSERT_NE(margins, std::string::npos);
  // The first row of three numbers under the heading: ωср, the phase
  // margin and the delay margin.
  std::vector<std::string> first;
  for (const auto& row : Rows(text.substr(margins)))
    if (first.empty() && row.size() == 3 && IsNumber(row[0]) && IsNumber(row[1]) &&
        IsNumber(row[2]))
      first = row;
  ASSERT_EQ(first.size(), 3u) << text.substr(margins, 600);
  EXPECT_NEAR(std::stod(first[0]), wc, 1e-4);
  EXPECT_NEAR(std::stod(first[1]), 90 - std::atan(wc / 2) * 180 / std::numbers::pi, 1e-3);

  // Its pages, as the module counted them, and its fonts, all embedded.
  ASSERT_EQ(Shell("pdfinfo REPORT.PDF"), 0);
  const std::string info = ReadText("out.txt");
  const double pages = NumberAfter(info, "Pages:");
  EXPECT_GE(pages, 4);
  EXPECT_EQ(NumberAfter(output, "страниц: "), pages) << output;
  ASSERT_EQ(Shell("pdffonts REPORT.PDF"), 0);
  const std::string fonts = ReadText("out.txt");
  EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
  int listed = 0;
  std::istringstream lines(fonts);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    ++listed;
    EXPECT_NE(line.find(" yes yes "), std::string::npos) << "not embedded: " << line;
  }
  EXPECT_GT(listed, 0);
}

// The scheme's report: the actual scheme with the values it shows, every
// element parameter in the table with its unit, the nonlinear elements on.
TEST_F(LabReport, TheSchemesReportShowsTheActualSchemeAndEveryParameter) {
  TransferKT v = DefaultTransferKT();
  v[kt::K2] = 123.25;
  v[kt::K3] = 1;  // hidden in the actual scheme, still in the table
  WriteData(v);
  std::string error;
  ASSERT_TRUE(testing_support::WriteSaturation(nl::AMPLIFIER, 2.5, -1.5, error)) << error;
  std::string output;
  ASSERT_EQ(RunModule("--batch --report lab.pdf", "", &output), 0) << output;
  const std::string text = PdfText("lab.pdf");
  EXPECT_NE(text.find("Структурная схема в натуре"), std::string::npos);
  EXPECT_NE(text.find("k2 = 123.25"), std::string::npos) << text;  // the scheme's list
  EXPECT_EQ(text.find("k3 = "), std::string::npos);     // K3 = 1 is not written in the scheme
  EXPECT_NE(text.find("фвх"), std::string::npos);       // the picture's own letters
  EXPECT_TRUE(HasRow(text, {"k3", "1", "-"})) << text;  // the table has it
  EXPECT_TRUE(HasRow(text, {"f6", "0.1", "Н·м·с/рад"}));
  EXPECT_NE(text.find("Нелинейные элементы"), std::string::npos);
  EXPECT_NE(text.find("Насыщение"), std::string::npos);
  EXPECT_NE(text.find("b₊ = 2.5 В, b₋ = -1.5 В"), std::string::npos) << text;
  // The poles' table is the linear drive's, as the run's text says.
  EXPECT_NE(text.find("Полюса линейной системы"), std::string::npos) << text;
  EXPECT_EQ(text.find("Полюса замкнутой системы"), std::string::npos) << text;
}

// Each plot as an SVG beside the report: well-formed XML, and the results'
// plot holds the coordinate as one path of many segments in its colour.
TEST_F(LabReport, ThePlotsGoToSvgFilesBesideThePdf) {
  WriteData(SecondOrderData());
  fs::create_directory("out dir");
  std::string output;
  ASSERT_EQ(RunModule("--batch --report --svg 'out dir/week 3.pdf'", "", &output), 0) << output;
  for (const char* plot : {"results", "lach", "lfch", "afch", "roots", "mikhailov"}) {
    const std::string path = std::string("out dir/week 3_") + plot + ".svg";
    SCOPED_TRACE(path);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    size_t longest = 0;
    bool coordinate = false;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"path") continue;
      const QString d = xml.attributes().value("d").toString();
      const size_t segments = static_cast<size_t>(d.count('L'));
      longest = std::max(longest, segments);
      // Cairo writes the stroke's colour in percent: the coordinate's green.
      coordinate |= segments > 100 && xml.attributes().value("style").contains(
                                          u"stroke:rgb(17.254902%,62.745098%,17.254902%)");
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Every plot but the map of the roots, which has marks only, has a curve.
    if (std::string(plot) != "roots") {
      EXPECT_GT(longest, 100u);
    }
    if (std::string(plot) == "results") {
      EXPECT_TRUE(coordinate);
    }
  }
  EXPECT_TRUE(fs::exists("out dir/week 3.pdf"));
}

// What the session made goes into the report, made anew; another session's
// record, or none, adds nothing.
TEST_F(LabReport, TheSessionsStudiesAndOverlaysAreIncludedAndNoOthers) {
  TransferKT v = SecondOrderData();
  v[kt::END_TIME] = 5;
  v[kt::TIME_STEP] = 0.01;
  WriteData(v);
  const std::string session = "TORVIK_SESSION=s1";
  ASSERT_EQ(RunModule("--batch --locus K 0.1 10 20", session), 0);
  ASSERT_EQ(RunModule("--batch --sweep K 1 4 3", session), 0);
  ASSERT_EQ(RunModule("--batch", session), 0);  // kept as run 1
  v[kt::ZP_K] = 20;
  WriteData(v);
  ASSERT_EQ(RunModule("--batch", session), 0);  // run 2, the present one
  // The results window notes the runs drawn over the present one.
  ASSERT_TRUE(NoteInReportSession("s1", "overlay", {"1"}));

  ASSERT_EQ(RunModule("--batch --report mine.pdf", session), 0);
  const std::string mine = PdfText("mine.pdf");
  EXPECT_NE(mine.find("Корневой годограф по параметру K"), std::string::npos);
  EXPECT_NE(mine.find("Серия расчётов"), std::string::npos);
  EXPECT_NE(mine.find("Наложены прежние запуски:"), std::string::npos);
  EXPECT_NE(mine.find("запуск 1"), std::string::npos) << mine;
  // The locus's poles at the present K = 20: s² + 2s + 20, −1 ± √19 j.
  char im[32];
  std::snprintf(im, sizeof im, "%.6g", std::sqrt(19.0));
  EXPECT_NE(mine.find("-1 ± " + std::string(im) + "j"), std::string::npos) << mine;

  for (const std::string other : {"TORVIK_SESSION=s2", ""}) {
    SCOPED_TRACE(other);
    ASSERT_EQ(RunModule("--batch --report theirs.pdf", other), 0);
    const std::string theirs = PdfText("theirs.pdf");
    EXPECT_EQ(theirs.find("Корневой годограф по параметру"), std::string::npos);
    EXPECT_EQ(theirs.find("Серия расчётов"), std::string::npos);
    EXPECT_EQ(theirs.find("Наложены прежние запуски:"), std::string::npos);
    EXPECT_NE(theirs.find("Моделирование"), std::string::npos);
  }
}

// Settings the workbench refuses are not run, yet the report says so and
// shows the rest; arguments the report does not take, or a file it cannot
// write, are faults that leave the flag at 0.
TEST_F(LabReport, ARefusedRunIsReportedAndBadRequestsAreFaults) {
  TransferKT v = SecondOrderData();
  v[kt::END_TIME] = -1;
  WriteData(v);
  std::string output;
  ASSERT_EQ(RunModule("--batch --report", "", &output), 0) << output;
  const std::string text = PdfText("REPORT.PDF");
  EXPECT_NE(text.find("Расчёт не выполнен:"), std::string::npos) << text;
  EXPECT_NE(text.find("Анализ системы"), std::string::npos);

  // A refusal of several lines (LinSim for a nonlinear drive) keeps them
  // apart and says «Расчёт не выполнен» once.
  WriteData(SecondOrderData());
  std::string error;
  ASSERT_TRUE(testing_support::WriteSaturation(nl::ERROR_CHANNEL, 1, -1, error)) << error;
  ASSERT_EQ(RunModule("--batch --report", "", &output), 0) << output;
  const std::string refused = PdfText("REPORT.PDF");
  const size_t first = refused.find("Расчёт не выполнен");
  ASSERT_NE(first, std::string::npos) << refused;
  EXPECT_EQ(refused.find("Расчёт не выполнен", first + 1), std::string::npos) << refused;
  std::istringstream lines(refused);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.find("системы") != std::string::npos &&
                 line.find("Нелинейные элементы привода") != std::string::npos)
        << line;
    EXPECT_FALSE(line.find("канал ошибки") != std::string::npos &&
                 line.find("Применимы методы") != std::string::npos)
        << line;
  }
  fs::remove("TORVIK.NL");

  WriteData(SecondOrderData());
  const struct {
    const char* Arguments;
    const char* Says;
  } kFaults[] = {
      {"--batch --report --bogus", "непонятный аргумент --bogus"},
      {"--batch --report a.pdf b.pdf", "непонятный аргумент b.pdf"},
      {"--batch --report --data-file", "после --data-file не указан файл"},
      {"--batch --report missing/r.pdf", "Не удаётся записать файл missing/r.pdf"},
  };
  for (const auto& c : kFaults) {
    SCOPED_TRACE(c.Arguments);
    EXPECT_EQ(RunModule(c.Arguments, "", &output), 1);
    EXPECT_NE(output.find(c.Says), std::string::npos) << output;
    EXPECT_EQ(ReadText("START.FLG"), std::string(1, '\0'));
  }
}

TEST(ReportSession, ARecordIsTheSessionsOwnAndEachNoteReplacesItsKind) {
  ScratchDir dir;
  EXPECT_FALSE(NoteInReportSession("", "analysis"));
  EXPECT_TRUE(NoteInReportSession("a", "locus", {"k11", "0", "10", "100"}));
  EXPECT_TRUE(NoteInReportSession("a", "analysis"));
  EXPECT_TRUE(NoteInReportSession("a", "locus", {"k2", "1", "5", "50", "log"}));
  EXPECT_TRUE(NoteInReportSession("a", "overlay", {"3", "7"}));
  ReportSession s = ReadReportSession("a");
  EXPECT_TRUE(s.Analysis);
  EXPECT_EQ(s.Locus, (std::vector<std::string>{"k2", "1", "5", "50", "log"}));
  EXPECT_TRUE(s.Sweep.empty());
  EXPECT_EQ(s.Overlays, (std::vector<long long>{3, 7}));
  // Another session sees nothing, and its first note starts the record anew.
  EXPECT_FALSE(ReadReportSession("b").Analysis);
  EXPECT_TRUE(NoteInReportSession("b", "sweep", {"K", "1", "2", "3"}));
  EXPECT_FALSE(ReadReportSession("a").Analysis);
  EXPECT_EQ(ReadReportSession("b").Sweep.size(), 4u);
  // A value that would read back as two words is not noted.
  EXPECT_FALSE(NoteInReportSession("b", "locus", {"k 2"}));
  EXPECT_TRUE(ReadReportSession("b").Locus.empty());
}

}  // namespace
}  // namespace engine
