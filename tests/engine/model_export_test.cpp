// The model handed on to Octave, MATLAB and Python: the exported systems
// against answers found another way (the loop W(s) evaluated from the roots
// or matrices as entered, closed by unity feedback here), each file's
// numbers read back to the last bit (the scripts by a reader of their own
// text, the JSON by its library, the MAT file by matio, and where they are
// on the machine by Octave and by Python itself), and the command line's
// folder taken as a path only.
#include <gtest/gtest.h>
#include <matio.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/export/model_export.h"
#include "engine/model/model_file.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

void WriteData(const TransferKT& v) { WriteBytes("TORVIK.MAT", testing_support::DataFileOf(v)); }

const std::string kShippedModel = std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M";

int RunModule(const std::string& arguments, std::string* errors = nullptr) {
  const std::string command =
      "timeout 120 '" + std::string(MATLAB_S_EXE) + "' " + arguments + " >out.txt 2>errors.txt";
  const int status = std::system(command.c_str());
  if (errors != nullptr) *errors = ReadText("errors.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// W(s) = 10 (s + 2) / (s (s + 1) (s + 5)) as zeros and poles.
TransferKT ZerosPolesData() { return testing_support::ZerosPolesVector(10, {-2}, {0, -1, -5}); }
Complex ZerosPolesW(Complex s) { return 10.0 * (s + 2.0) / (s * (s + 1.0) * (s + 5.0)); }

// The matrices form of order 3 with the load torque: the companion matrix's
// last row, B, B's second column, C and D as entered.
TransferKT MatricesData() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_MATRICES;
  v[kt::ORDER] = 3;
  const double lastRow[3] = {-6, -11, -6}, b[3] = {1, 0, 0}, b2[3] = {0, 1, 0.5}, c[3] = {24, 2, 0};
  for (int i = 0; i < 15; ++i) v[kt::MATRIX_A + i] = 0;
  for (int j = 0; j < 3; ++j) {
    v[kt::MATRIX_A + 12 + j] = lastRow[j];
    v[kt::MATRIX_B + j] = b[j];
    v[kt::MATRIX_B2 + j] = b2[j];
    v[kt::MATRIX_C + j] = c[j];
  }
  v[kt::MATRIX_D] = 0;
  v[kt::MATRIX_D + 1] = 0;
  return v;
}
// C (sI − A)⁻¹ b of the companion form of s³ + 6s² + 11s + 6, for either
// column of B, by the resolvent.
Complex MatricesChannel(Complex s, int input) {
  Eigen::Matrix3cd A;
  A << 0, 1, 0, 0, 0, 1, -6, -11, -6;
  Eigen::Vector3cd b = input == 0 ? Eigen::Vector3cd(1, 0, 0) : Eigen::Vector3cd(0, 1, 0.5);
  Eigen::RowVector3cd c(24, 2, 0);
  return (c * (s * Eigen::Matrix3cd::Identity() - A).inverse() * b)(0);
}

ExportedModel ModelOf(const TransferKT& v, const Model* model) {
  DriveModel drive;
  LoopAnalysis analysis;
  ExportedModel m;
  std::string error;
  EXPECT_TRUE(BuildDriveModel(v, model, drive, error)) << error;
  EXPECT_TRUE(AnalyseLoop(v, drive, analysis, error)) << error;
  EXPECT_TRUE(MakeExportedModel(drive, analysis, m, error)) << error;
  return m;
}

Complex Polyval(const std::vector<double>& p, Complex s) {
  Complex y = 0;
  for (double c : p) y = y * s + c;
  return y;
}

Complex ZpkAt(const Zpk& z, Complex s) {
  Complex y = z.Gain;
  for (Complex r : z.Zeros) y *= s - r;
  for (Complex r : z.Poles) y /= s - r;
  return y;
}

const Complex kFrequencies[] = {{0, 0.3}, {0, 1.7}, {0, 9}, {0.5, 4}};

// Relative to the size of the larger: the realisations are balanced and
// minimal, their responses within a few rounding steps of 1e-16 of a
// system of order 3 or so.
void ExpectNear(Complex got, Complex want, const std::string& what) {
  EXPECT_LE(std::abs(got - want), 1e-9 * std::max(1.0, std::abs(want)))
      << what << ": " << got << " vs " << want;
}

TEST(ModelExport, TheSystemsAreTheLoopAsEnteredAndItsUnityFeedback) {
  {
    SCOPED_TRACE("zeros and poles");
    const ExportedModel m = ModelOf(ZerosPolesData(), nullptr);
    EXPECT_TRUE(m.MainLoopClosed);
    EXPECT_FALSE(m.TorqueInput);
    EXPECT_EQ(m.Closed.System.B.cols(), 1);
    for (Complex s : kFrequencies) {
      const Complex w = ZerosPolesW(s), t = w / (1.0 + w);
      ExpectNear(FrequencyResponse(m.Closed.System, s), t, "closed ss");
      ExpectNear(Polyval(m.Closed.Num, s) / Polyval(m.Closed.Den, s), t, "closed num/den");
      ExpectNear(ZpkAt(m.Closed.Roots, s), t, "closed zpk");
      ExpectNear(Polyval(m.Open.Num, s) / Polyval(m.Open.Den, s), w, "open num/den");
      ExpectNear(ZpkAt(m.Open.Roots, s), w, "open zpk");
      ExpectNear(FrequencyResponse(m.Open.System, s), w, "open ss");
      ExpectNear(FrequencyResponse(m.Forward.System, s), w, "forward ss");
    }
    // The open loop's roots as entered.
    EXPECT_EQ(m.Open.Roots.Gain, 10);
    ASSERT_EQ(m.Open.Roots.Zeros.size(), 1u);
    EXPECT_EQ(m.Open.Roots.Zeros[0], Complex(-2));
  }
  {
    SCOPED_TRACE("matrices with the load torque");
    const ExportedModel m = ModelOf(MatricesData(), nullptr);
    EXPECT_TRUE(m.TorqueInput);
    ASSERT_EQ(m.Closed.System.B.cols(), 2);
    for (Complex s : kFrequencies) {
      const Complex w = MatricesChannel(s, 0), wd = MatricesChannel(s, 1);
      ExpectNear(FrequencyResponse(m.Closed.System, s, 0), w / (1.0 + w), "control");
      ExpectNear(FrequencyResponse(m.Closed.System, s, 1), wd / (1.0 + w), "torque");
      ExpectNear(Polyval(m.Open.Num, s) / Polyval(m.Open.Den, s), w, "open num/den");
    }
  }
  {
    SCOPED_TRACE("scheme with its main feedback");
    Model model;
    std::string error;
    ASSERT_TRUE(ReadModelFile(kShippedModel, model, error)) << error;
    // The shipped model holds K11 = 0: the translator would write 1.
    for (ModelStatement& b : model.Statements)
      if (b.Name == "TF14") b.Gain = 1;
    TransferKT v = DefaultTransferKT();
    v[kt::K11] = 1;
    const ExportedModel m = ModelOf(v, &model);
    EXPECT_TRUE(m.MainLoopClosed);
    // The closed loop, assembled whole, against the forward path closed by
    // the open loop, both cut from the model apart: T = F / (1 + L).
    for (Complex s : kFrequencies) {
      const Complex f = FrequencyResponse(m.Forward.System, s);
      const Complex l = Polyval(m.Open.Num, s) / Polyval(m.Open.Den, s);
      ExpectNear(FrequencyResponse(m.Closed.System, s, 0), f / (1.0 + l), "T = F/(1+L)");
      ExpectNear(FrequencyResponse(m.Open.System, s), l, "open ss");
    }
  }
}

TEST(ModelExport, ThePolesOfTheClosedLoopAreThoseOfItsMatrixAndOfTheReport) {
  const ExportedModel m = ModelOf(ZerosPolesData(), nullptr);
  Eigen::EigenSolver<Eigen::MatrixXd> eig(m.Closed.System.A);
  ASSERT_EQ(static_cast<size_t>(eig.eigenvalues().size()), m.Closed.Roots.Poles.size());
  // Each pole of p_closed is an eigenvalue of the exported A and one of the
  // report's poles.
  for (Complex p : m.Closed.Roots.Poles) {
    double nearest = INFINITY, reported = INFINITY;
    for (Eigen::Index i = 0; i < eig.eigenvalues().size(); ++i)
      nearest = std::min(nearest, std::abs(eig.eigenvalues()(i) - p));
    for (Complex q : m.ClosedPoles) reported = std::min(reported, std::abs(q - p));
    EXPECT_LT(nearest, 1e-9 * std::max(1.0, std::abs(p))) << p;
    EXPECT_LT(reported, 1e-9 * std::max(1.0, std::abs(p))) << p;
  }
}

// The numbers a file holds for a variable, as a reader of its text takes
// them: each plain number or complex(re, im) in order, read by strtod,
// which rounds correctly as Octave, MATLAB and Python do.
std::vector<Complex> Numbers(const std::string& value) {
  std::vector<Complex> out;
  // The shape of an empty array is no number of it.
  if (value.find("reshape([]") != std::string::npos || value.find("np.zeros(") != std::string::npos)
    return out;
  // The words that stand for numbers that are not finite.
  const std::pair<const char*, double> kWords[] = {{"-float(\"inf\")", -INFINITY},
                                                   {"float(\"inf\")", INFINITY},
                                                   {"float(\"nan\")", NAN},
                                                   {"-Inf", -INFINITY},
                                                   {"Inf", INFINITY},
                                                   {"NaN", NAN}};
  auto word = [&](size_t at, double& v) -> size_t {
    for (const auto& [w, x] : kWords)
      if (value.compare(at, std::strlen(w), w) == 0) {
        v = x;
        return std::strlen(w);
      }
    return 0;
  };
  // A number where one starts: a word above, or what strtod reads from a
  // digit, a sign or a point before one, not inside a name.
  auto number = [&](size_t at, double& v) -> size_t {
    if (size_t n = word(at, v)) return n;
    const char c = value[at], next = at + 1 < value.size() ? value[at + 1] : 0;
    const bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                        ((c == '-' || c == '+' || c == '.') &&
                         (std::isdigit(static_cast<unsigned char>(next)) || next == '.'));
    const bool inName = at > 0 && (std::isalnum(static_cast<unsigned char>(value[at - 1])) ||
                                   value[at - 1] == '_' || value[at - 1] == '.');
    if (!starts || inName) return 0;
    char* end = nullptr;
    v = std::strtod(value.c_str() + at, &end);
    return static_cast<size_t>(end - (value.c_str() + at));
  };
  for (size_t i = 0; i < value.size();) {
    double re = 0, im = 0;
    if (value.compare(i, 8, "complex(") == 0) {
      size_t at = i + 8, n = number(at, re);
      at += n + 2;  // ", "
      const size_t m = number(at, im);
      EXPECT_TRUE(n > 0 && m > 0) << value.substr(i, 40);
      out.push_back({re, im});
      i = at + m + 1;
    } else if (size_t n = number(i, re)) {
      out.push_back(re);
      i += n;
    } else {
      ++i;
    }
  }
  return out;
}

// The text of `name`'s value in a script: from "name = " to the end of its
// statement (the line, or the bracket that closes it).
std::string ValueText(const std::string& script, const std::string& name) {
  const std::string start = "\n" + name + " = ";
  const size_t at = script.find(start);
  if (at == std::string::npos) return "";
  size_t from = at + start.size(), depth = 0, i = from;
  for (; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    if (c == '\n' && depth == 0) break;
  }
  return script.substr(from, i - from);
}

// What each variable holds, row after row, from the model itself.
std::map<std::string, std::vector<Complex>> Expected(const ExportedModel& m) {
  std::map<std::string, std::vector<Complex>> out;
  auto matrix = [&](const std::string& name, const Eigen::MatrixXd& a) {
    auto& v = out[name];
    for (Eigen::Index i = 0; i < a.rows(); ++i)
      for (Eigen::Index j = 0; j < a.cols(); ++j) v.push_back(a(i, j));
  };
  auto system = [&](const ExportedSystem& s, const std::string& matrices,
                    const std::string& roots) {
    matrix("A" + matrices, s.System.A);
    matrix("B" + matrices, s.System.B);
    matrix("C" + matrices, s.System.C);
    matrix("D" + matrices, s.System.D);
    out["num" + roots].assign(s.Num.begin(), s.Num.end());
    out["den" + roots].assign(s.Den.begin(), s.Den.end());
    out["z" + roots] = s.Roots.Zeros;
    out["p" + roots] = s.Roots.Poles;
    out["k" + roots] = {s.Roots.Gain};
  };
  system(m.Closed, "", "_closed");
  system(m.Open, "_open", "");
  system(m.Forward, "_forward", "_forward");
  out["form"] = {static_cast<double>(m.Form)};
  out["main_loop_closed"] = {m.MainLoopClosed ? 1.0 : 0.0};
  return out;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameBits(const std::vector<Complex>& got, const std::vector<Complex>& want,
                    const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameBits(got[i].real(), want[i].real()))
        << what << "[" << i << "] " << got[i] << " vs " << want[i];
    EXPECT_TRUE(SameBits(got[i].imag(), want[i].imag()))
        << what << "[" << i << "] " << got[i] << " vs " << want[i];
  }
}

// A model whose numbers need all 17 digits, and some that are exact.
TransferKT AwkwardData() {
  TransferKT v = ZerosPolesData();
  v[kt::ZP_K] = 10.0 / 3.0;
  v[kt::ZEROS] = -0.1;
  v[kt::POLES + 1] = -std::nextafter(1.0, 2.0);
  v[kt::POLES + 2] = -1e-7 / 3;
  return v;
}

TEST(ModelExport, EveryFileReadsBackToTheLastBit) {
  for (const TransferKT& v : {AwkwardData(), MatricesData()}) {
    ScratchDir dir;
    WriteData(v);
    std::filesystem::create_directory("out");
    std::string errors;
    ASSERT_EQ(RunModule("--batch --export out", &errors), 0) << errors;
    const ExportedModel m = ModelOf(v, nullptr);
    const auto expected = Expected(m);

    const std::string octave = "\n" + ReadText("out/torvik_model.m");
    const std::string python = "\n" + ReadText("out/torvik_model.py");
    const nlohmann::json json = nlohmann::json::parse(ReadText("out/torvik_model.json"));
    for (const auto& [name, want] : expected) {
      SCOPED_TRACE(name);
      ASSERT_FALSE(ValueText(octave, name).empty());
      ExpectSameBits(Numbers(ValueText(octave, name)), want, "torvik_model.m");
      ASSERT_FALSE(ValueText(python, name).empty());
      ExpectSameBits(Numbers(ValueText(python, name)), want, "torvik_model.py");
    }
    // The JSON: each system's variables under its name, roots as [re, im].
    std::vector<Complex> gotPoles;
    for (const auto& p : json["closed"]["p_closed"]) gotPoles.push_back({p[0], p[1]});
    ExpectSameBits(gotPoles, expected.at("p_closed"), "json p_closed");
    std::vector<Complex> gotA;
    for (const auto& row : json["closed"]["A"])
      for (const auto& x : row) gotA.push_back(x.get<double>());
    ExpectSameBits(gotA, expected.at("A"), "json A");
    std::vector<Complex> gotNum;
    for (const auto& x : json["open"]["num"]) gotNum.push_back(x.get<double>());
    ExpectSameBits(gotNum, expected.at("num"), "json num");

    // The MAT file, read by matio: each variable's shape and its values,
    // column after column, real and imaginary parts.
    mat_t* mat = Mat_Open("out/torvik_model.mat", MAT_ACC_RDONLY);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(Mat_GetVersion(mat), MAT_FT_MAT5);
    for (const auto& [name, want] : expected) {
      SCOPED_TRACE("mat " + name);
      matvar_t* var = Mat_VarRead(mat, name.c_str());
      ASSERT_NE(var, nullptr);
      ASSERT_EQ(var->class_type, MAT_C_DOUBLE);
      ASSERT_EQ(var->rank, 2);
      const size_t rows = var->dims[0], cols = var->dims[1];
      ASSERT_EQ(rows * cols, want.size());
      std::vector<Complex> got(want.size());
      const double* re = nullptr;
      const double* im = nullptr;
      if (var->isComplex) {
        auto* split = static_cast<mat_complex_split_t*>(var->data);
        re = static_cast<const double*>(split->Re);
        im = static_cast<const double*>(split->Im);
      } else {
        re = static_cast<const double*>(var->data);
      }
      // The expected values are row after row; the file's column after column.
      for (size_t i = 0; i < rows; ++i)
        for (size_t j = 0; j < cols; ++j)
          got[i * cols + j] = {re[j * rows + i], im != nullptr ? im[j * rows + i] : 0.0};
      ExpectSameBits(got, want, "torvik_model.mat");
      Mat_VarFree(var);
    }
    Mat_Close(mat);
  }
}

TEST(ModelExport, TheFolderIsAPathOnlyAndAnythingElseIsRefused) {
  ScratchDir dir;
  WriteData(ZerosPolesData());
  // A name a shell would take for two commands is only a name here.
  const std::string odd = "lab; touch INJECTED $(touch SUBST)";
  std::filesystem::create_directory(odd);
  std::string errors;
  ASSERT_EQ(RunModule("--batch --export '" + odd + "'", &errors), 0) << errors;
  EXPECT_TRUE(std::filesystem::exists(odd + "/torvik_model.m"));
  EXPECT_FALSE(std::filesystem::exists("INJECTED"));
  EXPECT_FALSE(std::filesystem::exists("SUBST"));
  EXPECT_NE(ReadText("out.txt").find(odd), std::string::npos);

  testing_support::WriteText("plain.txt", "x");
  const struct {
    const char* Arguments;
    const char* Says;
  } kRefused[] = {
      {"--batch --export plain.txt", "не каталог (или нет доступа): plain.txt"},
      {"--batch --export missing", "не каталог (или нет доступа): missing"},
      {"--batch --export", "Не указан каталог"},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.Arguments);
    EXPECT_EQ(RunModule(c.Arguments, &errors), 1);
    EXPECT_NE(errors.find(c.Says), std::string::npos) << errors;
    EXPECT_EQ(ReadText("START.FLG"), std::string(1, '\0'));
  }
  EXPECT_EQ(ReadText("plain.txt"), "x");
}

// Nonlinear elements on: the model exported is the linear part, and the
// files say so.
TEST(ModelExport, NonlinearElementsOnAreSaidToBeLeftOut) {
  ScratchDir dir;
  WriteData(ZerosPolesData());
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = nl::SATURATION;
  table.Rows[nl::ERROR_CHANNEL].P[0] = 1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = -1;
  std::string error;
  ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", table, error), 1) << error;
  ASSERT_EQ(RunModule("--batch --export ."), 0);
  EXPECT_NE(ReadText("torvik_model.m").find("% Нелинейные элементы (файл .NL) в модель не входят"),
            std::string::npos);
  EXPECT_NE(ReadText("torvik_model.py").find("# Нелинейные элементы (файл .NL) в модель не входят"),
            std::string::npos);
  EXPECT_TRUE(nlohmann::json::parse(ReadText("torvik_model.json"))["nonlinear_elements_left_out"]);
  std::filesystem::remove("TORVIK.NL");
  ASSERT_EQ(RunModule("--batch --export ."), 0);
  EXPECT_EQ(ReadText("torvik_model.m").find("Нелинейные элементы"), std::string::npos);
}

// A program of the machine, or "" when it is not there.
std::string Found(const std::string& program) {
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/"}) {
    const std::string path = folder + program;
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

// The closed loop's poles as printed by a program, one "re im" a line.
std::vector<Complex> PrintedPairs(const std::string& text) {
  std::vector<Complex> out;
  std::istringstream in(text);
  std::string re, im;
  while (in >> re >> im)
    out.push_back({std::strtod(re.c_str(), nullptr), std::strtod(im.c_str(), nullptr)});
  return out;
}

void ExpectSamePoles(const std::vector<Complex>& got, const std::vector<Complex>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (Complex p : want) {
    double nearest = INFINITY;
    for (Complex q : got) nearest = std::min(nearest, std::abs(q - p));
    // Another eigenvalue solver on the same matrix: a few rounding steps.
    EXPECT_LT(nearest, 1e-9 * std::max(1.0, std::abs(p))) << p;
  }
}

TEST(ModelExport, OctaveRunsTheScriptAndFindsTheModulesPoles) {
  const std::string octave = Found("octave-cli");
  if (octave.empty()) GTEST_SKIP() << "Octave (octave-cli) is not on this machine";
  if (std::system((octave + " -q --no-window-system --eval \"pkg load control\" >/dev/null 2>&1")
                      .c_str()) != 0)
    GTEST_SKIP() << "Octave's control package is not on this machine";
  for (const TransferKT& v : {AwkwardData(), MatricesData()}) {
    ScratchDir dir;
    WriteData(v);
    std::filesystem::create_directory("out");
    ASSERT_EQ(RunModule("--batch --export out"), 0);
    const ExportedModel m = ModelOf(v, nullptr);
    // The numbers as Octave read them, then the poles it finds.
    const std::string eval =
        "cd out; torvik_model; printf('%.17g\\n', A'); p = pole(sys_closed); "
        "printf('P %.17g %.17g\\n', [real(p) imag(p)]'); exit(0)";
    std::system(("timeout 120 " + octave + " -q --no-window-system --eval \"" + eval +
                 "\" >octave.txt 2>/dev/null")
                    .c_str());
    const std::string printed = ReadText("octave.txt");
    const size_t poles = printed.find("P ");
    ASSERT_NE(poles, std::string::npos) << printed;
    std::vector<Complex> a;
    std::istringstream numbers(printed.substr(0, poles));
    for (std::string x; numbers >> x;) a.push_back(std::strtod(x.c_str(), nullptr));
    ExpectSameBits(a, Expected(m).at("A"), "A as Octave read it");
    std::string rest = printed.substr(poles);
    for (size_t at; (at = rest.find("P ")) != std::string::npos;) rest.erase(at, 2);
    ExpectSamePoles(PrintedPairs(rest), m.ClosedPoles);
  }
}

TEST(ModelExport, PythonRunsTheScriptWithScipy) {
  const std::string python = Found("python3");
  if (python.empty() ||
      std::system((python + " -c 'import numpy, scipy.signal' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "Python 3 with numpy and scipy is not on this machine";
  ScratchDir dir;
  const TransferKT v = AwkwardData();
  WriteData(v);
  std::filesystem::create_directory("out");
  ASSERT_EQ(RunModule("--batch --export out"), 0);
  const ExportedModel m = ModelOf(v, nullptr);
  const std::string script =
      "import sys; sys.path.insert(0, 'out'); import numpy as np; import torvik_model as t\n"
      "for x in t.A.ravel(): print(repr(float(x)))\n"
      "print('P')\n"
      "for p in np.linalg.eigvals(t.sys_closed.A): print(repr(p.real), repr(p.imag))\n"
      "print('N', type(t.sys_open).__name__)\n";
  testing_support::WriteText("check.py", script);
  ASSERT_EQ(std::system(("timeout 120 " + python + " check.py >python.txt 2>&1").c_str()), 0)
      << ReadText("python.txt");
  const std::string printed = ReadText("python.txt");
  const size_t poles = printed.find("P\n"), name = printed.find("N ");
  ASSERT_NE(poles, std::string::npos) << printed;
  ASSERT_NE(name, std::string::npos) << printed;
  std::vector<Complex> a;
  std::istringstream numbers(printed.substr(0, poles));
  for (std::string x; numbers >> x;) a.push_back(std::strtod(x.c_str(), nullptr));
  ExpectSameBits(a, Expected(m).at("A"), "A as Python read it");
  ExpectSamePoles(PrintedPairs(printed.substr(poles + 2, name - poles - 2)), m.ClosedPoles);
  EXPECT_NE(printed.find("TransferFunction"), std::string::npos) << printed;
}

}  // namespace
}  // namespace engine
