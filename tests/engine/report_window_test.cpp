// «Отчёт PDF…» in the results and analysis windows, on the offscreen
// platform, in a scratch copy of the program directory: the dialog asks for
// the student's name and group and the file, remembers them for the next
// report, and the report written holds the window's own run or analysis; a
// cancelled dialog writes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/analysis_run.h"
#include "engine/calculation.h"
#include "engine/lab_report/lab_report_texts.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/report_dialog.h"
#include "engine/ui/results_window.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;

std::string PdfText(const std::string& pdf) {
  std::system(("pdftotext -layout '" + pdf + "' pdf.txt").c_str());
  return ReadText("pdf.txt");
}

// The windows' row holds the button.
bool HasReportButton(QWidget* window) {
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->text() == QString::fromStdString(kButtonReport)) return true;
  return false;
}

class ReportWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, dir.Path());
    fs::remove("REPORT.INI");
    // W(s) = 10/(s(s+2)) as zeros and poles: the closed loop's poles −1 ± 3j.
    testing_support::WriteBytes(
        "TORVIK.MAT",
        testing_support::DataFileOf(testing_support::ZerosPolesVector(10, {}, {0, -2})));
  }
  testing_support::ScratchDir dir;
};

TEST_F(ReportWindows, TheResultsWindowsReportAsksRemembersAndWrites) {
  Calculation c;
  std::string error;
  ASSERT_TRUE(RunCalculation(c, error)) << error;
  ResultsWindow window(c);
  EXPECT_TRUE(HasReportButton(&window));

  const std::string pdf = (dir.Path() / "ivanov.pdf").string();
  bool svgOffered = true;
  ASSERT_TRUE(window.MakeReport([&](ReportDialog& d) {
    EXPECT_TRUE(d.Student()->text().isEmpty());
    // Nothing remembered yet: the report of the program directory.
    EXPECT_EQ(d.File()->text().toStdString(), (dir.Path() / "REPORT.PDF").string());
    svgOffered = d.Svg()->isChecked();
    d.Student()->setText("Иванов Иван");
    d.Group()->setText("ЭМ-21");
    d.File()->setText(QString::fromStdString(pdf));
    return static_cast<int>(QDialog::Accepted);
  }));
  EXPECT_FALSE(svgOffered);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Иванов Иван"), std::string::npos) << text;
  EXPECT_NE(text.find("ЭМ-21"), std::string::npos);
  EXPECT_NE(text.find("-1 ± 3j"), std::string::npos);
  // Made from the results window: no analysis unless the session made one.
  EXPECT_EQ(text.find("Анализ системы"), std::string::npos);
  const std::string remembered = ReadText("REPORT.INI");
  EXPECT_NE(remembered.find("student=Иванов Иван\n"), std::string::npos) << remembered;
  EXPECT_NE(remembered.find("group=ЭМ-21\n"), std::string::npos);

  // The next dialog offers what was given; cancelled, it writes nothing.
  fs::remove(pdf);
  EXPECT_FALSE(window.MakeReport([&](ReportDialog& d) {
    EXPECT_EQ(d.Student()->text().toStdString(), "Иванов Иван");
    EXPECT_EQ(d.Group()->text().toStdString(), "ЭМ-21");
    EXPECT_EQ(d.File()->text().toStdString(), pdf);
    return static_cast<int>(QDialog::Rejected);
  }));
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(ReportWindows, TheAnalysisWindowsReportHoldsItsAnalysisAndTheRun) {
  LoopAnalysis a;
  std::string error, refusal;
  ASSERT_TRUE(PrepareAnalysis(a, error, refusal)) << error;
  ASSERT_TRUE(refusal.empty()) << refusal;
  AnalysisWindow window(a);
  EXPECT_TRUE(HasReportButton(&window));
  ASSERT_TRUE(window.MakeReport([&](ReportDialog& d) {
    d.Svg()->setChecked(true);
    return static_cast<int>(QDialog::Accepted);
  }));
  const std::string text = PdfText("REPORT.PDF");
  EXPECT_NE(text.find("Анализ системы"), std::string::npos);
  EXPECT_NE(text.find("Моделирование"), std::string::npos);
  EXPECT_NE(text.find("-1 ± 3j"), std::string::npos);
  EXPECT_TRUE(fs::exists("REPORT_lach.svg"));
  EXPECT_TRUE(fs::exists("REPORT_results.svg"));
}

}  // namespace
}  // namespace engine
