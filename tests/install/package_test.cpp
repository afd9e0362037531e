// The Debian package as a user gets it: built by CPack from this build tree
// and unpacked into a scratch root (the fixture install_package). Its files,
// its dependencies and its desktop files; the installed command through a
// first and a second start of the real workbench; the installed module on
// every example.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/ss_data_disk.h"
#include "examples/examples.h"
#include "matlab/model_translator.h"
#include "platform/message_box_script.h"
#include "rules/exchange_rules.h"
#include "rules/transfer_records.h"
#include "tests/install/child_process.h"
#include "tests/support/matio_reader.h"
#include "tests/support/scratch_dir.h"

// Examples are named by their file in test output.
void PrintTo(const ExampleFile& example, std::ostream* os) { *os << example.Name; }

namespace {

namespace fs = std::filesystem;
using install_test::ChildProcess;
using install_test::RunToEnd;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;
using namespace std::chrono_literals;

const fs::path kPackageDir = TORVIK_PACKAGE_DIR;
const fs::path kRoot = kPackageDir / "root";
const fs::path kShipped = kRoot / "usr/share/torvik";
const fs::path kPrograms = kRoot / "usr/lib/torvik";
const fs::path kCommand = kRoot / "usr/bin/torvik";
const std::vector<std::string> kShippedFiles = {"SSFORM.INI", "STRSHEMA.VIK", "ADD/TOR_STR.M",
                                                "TORVIK.HLP", "TORVIK.MAT"};
const std::vector<std::string> kProgramFiles = {"torvik", "matlab-s.exe", "matlab-s-ui",
                                                "int2147.com"};
const std::vector<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Runs a shell command; answers its exit status and its output.
int Shell(const std::string& command, std::string* output = nullptr) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

fs::path PackageFile() {
  for (const auto& entry : fs::directory_iterator(kPackageDir)) {
    if (entry.path().extension() == ".deb") return entry.path();
  }
  return {};
}

// The one desktop entry; its name is the application's id.
fs::path DesktopFile() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(kRoot / "usr/share/applications")) {
    found.push_back(entry.path());
  }
  return found.size() == 1 ? found[0] : fs::path();
}

bool IsExecutable(const fs::path& file) {
  return fs::is_regular_file(file) &&
         (fs::status(file).permissions() & fs::perms::others_exec) != fs::perms::none;
}

// Width and height from a PNG's header chunk; 0 for no PNG.
std::pair<int, int> PngSize(const fs::path& file) {
  Bytes png = ReadBytes(file);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || std::memcmp(png.data(), signature, 8) != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
  };
  return {be32(16), be32(20)};
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(kRoot)) << "the fixture install_package did not unpack " << kRoot;
  }
};

TEST_F(PackageTest, LaysOutTheProgramsTheShippedFilesAndTheDesktopFiles) {
  EXPECT_TRUE(IsExecutable(kCommand));
  for (const std::string& program : kProgramFiles) {
    EXPECT_TRUE(IsExecutable(kPrograms / program)) << program;
  }
  for (const std::string& name : kShippedFiles) {
    EXPECT_EQ(ReadBytes(kShipped / name), ReadBytes(fs::path(TORVIK_PROGRAM_DIR) / name)) << name;
  }
  std::vector<std::string> examples, expected;
  for (const auto& entry : fs::directory_iterator(kShipped / "EXAMPLES")) {
    examples.push_back(entry.path().filename().string());
  }
  for (const ExampleFile& example : ExampleFiles()) {
    expected.push_back(example.Name);
    if (!example.Nonlinear.empty()) expected.push_back(ExampleCompanionName(example));
  }
  std::sort(examples.begin(), examples.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(examples, expected);

  const fs::path desktop = DesktopFile();
  ASSERT_FALSE(desktop.empty());
  const std::string id = desktop.stem().string();
  const std::string entry = ReadText(desktop);
  for (const std::string& line : {std::string("Name=Кварнис — динамика следящего привода"),
                                  std::string("Categories=Education;Science;Engineering;"),
                                  std::string("Exec=torvik"), "Icon=" + id}) {
    EXPECT_NE(entry.find("\n" + line + "\n"), std::string::npos) << line;
  }
  for (int size : kIconSizes) {
    std::string folder = std::to_string(size) + "x" + std::to_string(size);
    fs::path icon = kRoot / "usr/share/icons/hicolor" / folder / "apps" / (id + ".png");
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }
  EXPECT_TRUE(fs::exists(kRoot / "usr/share/metainfo" / (id + ".metainfo.xml")));
  for (const char* page : {"usr/share/man/man1/torvik.1.gz", "usr/share/man/ru/man1/torvik.1.gz"}) {
    Bytes gz = ReadBytes(kRoot / page);
    ASSERT_GT(gz.size(), 2u) << page;
    EXPECT_EQ(gz[0], 0x1F) << page;
    EXPECT_EQ(gz[1], 0x8B) << page;
  }
}

TEST_F(PackageTest, DependsOnTheLibrariesItsProgramsAreLinkedWith) {
  std::string depends;
  ASSERT_EQ(Shell("dpkg-deb -f " + Quoted(PackageFile()) + " Depends", &depends), 0) << depends;
  for (const char* package : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                              "libqt6charts6", "libsundials-cvode", "libsundials-arkode",
                              "libcairo2", "fonts-dejavu-core", "libmatio11"}) {
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
  }
}

TEST_F(PackageTest, TheDesktopEntryAndTheMetainfoPassTheirValidators) {
  const fs::path desktop = DesktopFile();
  ASSERT_FALSE(desktop.empty());
  std::string output;
  EXPECT_EQ(Shell("desktop-file-validate " + Quoted(desktop), &output), 0) << output;
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
  fs::path metainfo = kRoot / "usr/share/metainfo" / (desktop.stem().string() + ".metainfo.xml");
  EXPECT_EQ(Shell("appstreamcli validate --no-net " + Quoted(metainfo), &output), 0) << output;
}

// The installed command, run as a user would run it, with a home of the
// test's own.
class InstalledCommandTest : public PackageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    home = dir.Path() / "home/a student";
    fs::create_directories(home);
    fs::create_directories(dir.Path() / "runtime");
    fs::permissions(dir.Path() / "runtime", fs::perms::owner_all);
    env = {"HOME=" + home.string(), "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen",
           "XDG_RUNTIME_DIR=" + (dir.Path() / "runtime").string(), "ASAN_OPTIONS=detect_leaks=0"};
    userDir = home / ".local/share/torvik";
    if (std::strlen(GetParam()) > 0) {
      fs::path dataHome = dir.Path() / GetParam();
      env.push_back("XDG_DATA_HOME=" + dataHome.string());
      userDir = dataHome / "torvik";
    }
  }

  // Starts the command and waits until the workbench is through its
  // start-up: the launcher has written the start-up script and the backup
  // holds the working file's data. A message box at start-up would hold the
  // workbench before the backup is made; a fatal fault would end it. Then it
  // is ended.
  void StartUntilStartedUp(const Bytes& data) {
    ChildProcess workbench(kCommand, {}, env, dir.Path(), dir.Path() / "stderr.txt");
    ASSERT_TRUE(workbench.Started());
    auto until = std::chrono::steady_clock::now() + 60s;
    auto startedUp = [&] {
      return fs::exists(userDir / "matlabrc.m") && ReadBytes(userDir / "TORVIKTM.MAT") == data;
    };
    while (!startedUp() && workbench.Running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(startedUp()) << ReadText(dir.Path() / "stderr.txt");
    EXPECT_TRUE(workbench.Running()) << "status " << workbench.ExitStatus() << "\n"
                                     << ReadText(dir.Path() / "stderr.txt");
    workbench.Kill();
  }

  testing_support::ScratchDir dir;
  fs::path home, userDir;
  std::vector<std::string> env;
};

TEST_P(InstalledCommandTest, TheFirstStartMakesTheWorkingCopyAndTheNextKeepsTheUsersData) {
  const Bytes shippedData = ReadBytes(kShipped / "TORVIK.MAT");
  StartUntilStartedUp(shippedData);
  EXPECT_EQ(ReadBytes(userDir / "TORVIK.MAT"), shippedData);
  for (const auto& entry : fs::recursive_directory_iterator(kShipped)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), kShipped);
    EXPECT_EQ(ReadBytes(userDir / relative), ReadBytes(entry.path())) << relative;
  }
  for (const char* program : {"matlab-s.exe", "int2147.com"}) {
    EXPECT_TRUE(fs::equivalent(userDir / program, kPrograms / program)) << program;
  }
  // The data files are the user's, not in the directory the command was
  // started from.
  EXPECT_FALSE(fs::exists(dir.Path() / "TORVIK.MAT"));

  // The user's own data survive the next start, which backs them up.
  const Bytes mine = ReadBytes(kShipped / "EXAMPLES" / ExampleFiles()[3].Name);
  ASSERT_NE(mine, shippedData);
  WriteBytes(userDir / "TORVIK.MAT", mine);
  fs::remove(userDir / "matlabrc.m");
  StartUntilStartedUp(mine);
  EXPECT_EQ(ReadBytes(userDir / "TORVIK.MAT"), mine);
}

INSTANTIATE_TEST_SUITE_P(Homes, InstalledCommandTest,
                         ::testing::Values("", "data 'quoted' \"and\" $spaced"),
                         [](const auto& test) {
                           return test.index == 0 ? "DefaultDataHome" : "OddDataHome";
                         });

// An example's values equal the vector it was made from; NaN marks an
// absent root on both sides.
void ExpectValues(const double* values, const TransferKT& expected) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(values[i])) << "index " << i;
    } else {
      EXPECT_EQ(values[i], expected[i]) << "index " << i;
    }
  }
}

TransferKT WorkingVector() {
  Bytes bytes = ReadBytes("TORVIK.MAT");
  TransferKT v{};
  if (bytes.size() == static_cast<size_t>(kDataFileSize)) {
    std::memcpy(v.data(), bytes.data() + kHeaderSize, kImageSize);
  }
  return v;
}

// The number after `label` in the module's report; NaN when there is none.
double Reported(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(report.c_str() + at + label.size(), nullptr);
}

class InstalledExampleTest : public PackageTest, public ::testing::WithParamInterface<ExampleFile> {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    file = kShipped / "EXAMPLES" / GetParam().Name;
  }

  testing_support::ScratchDir dir;
  fs::path file;
};

TEST_P(InstalledExampleTest, IsADataFileOfTheExamplesVector) {
  EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(kDataFileSize));
  const std::vector<double> values = testing_support::TransferKtByMatio(file);
  ASSERT_EQ(values.size(), 212u);
  ExpectValues(values.data(), ExampleVector(GetParam()));
  EXPECT_EQ(values[kt::SPEC_FORM], GetParam().Form);
}

TEST_P(InstalledExampleTest, IsDescribedOnTheHelpPageOfExamples) {
  const std::string help = ReadText(kShipped / "TORVIK.HLP");
  size_t page = help.find("<a name=\"examples\">");
  ASSERT_NE(page, std::string::npos);
  EXPECT_NE(help.find("<td>" + GetParam().Name + "<br>", page), std::string::npos);
}

// Every dialog's rules accept the example as it is: each element dialog,
// each form dialog stores what it loaded without a word, and the signal and
// simulation checks of the Start command pass. The values come back as
// they were.
TEST_P(InstalledExampleTest, PassesEveryRuleOfTheWorkbench) {
  fs::copy_file(file, "TORVIK.MAT");
  platform::TWindow owner;
  platform::MessageBoxScript boxes;
  SS_DATA_DISK working;
  working.Init("TORVIK.MAT", &owner);

  for (int element = 0; element < 14; ++element) {
    ASSERT_EQ(ExchangeElement(working, XFER_LOAD, element), 1);
    EXPECT_EQ(ExchangeElement(working, XFER_STORE, element), 1) << "element " << element + 1;
  }
  EXPECT_EQ(ExchangeSignal(working, XFER_CHECK, 15, nullptr), 1);
  EXPECT_EQ(ExchangeSignal(working, XFER_CHECK, 16, nullptr), 1);
  EXPECT_EQ(ExchangeSimulation(working, XFER_CHECK), 1);
  FormTransfer = new char[kFormTransferSize]();
  for (int form = SF_MATRICES; form <= SF_ZEROS_POLES; ++form) {
    ASSERT_EQ(ExchangeDescription(working, XFER_LOAD, form), 1);
    EXPECT_EQ(ExchangeDescription(working, XFER_STORE, form), 1) << "form " << form;
  }
  delete[] FormTransfer;
  FormTransfer = nullptr;
  working.Release();

  for (const auto& box : boxes.Shown()) ADD_FAILURE() << box.Caption << ": " << box.Text;
  ExpectValues(WorkingVector().data(), ExampleVector(GetParam()));
}

// The servo of the transfer-function, zeros-and-poles and matrices examples
// closes to ωn² / (s² + 2ζωn s + ωn²) with ωn = 10 1/s and ζ = 0.5: its
// overshoot is exp(−πζ/√(1 − ζ²)). The report takes the peak on the time
// grid of 0.01 s, within 0.003 s of the true peak at π/(ωn√(1 − ζ²)), where
// the response is flat to a few 1e-5: 0.01 percentage points cover it. The
// matrices example's load of 1 N·m enters as −20·Mн against the gain 100 of
// the error: a static error of 0.2 rad.
struct Analytic {
  double Overshoot;    // %
  double StaticError;  // rad, NaN where not checked
};
const double kZeta = 0.5;
const double kServoOvershoot =
    100 * std::exp(-std::numbers::pi * kZeta / std::sqrt(1 - kZeta * kZeta));
// The servo with its error clipped to ±0.25: θ'' + 10 θ' = 100·sat(1 − θ),
// integrated here by the classical Runge–Kutta method with a step of 1e-5 s
// (the clip's corner at θ = 0.75 costs the step one order there, far below
// the 0.01 percentage points checked); answers the overshoot, %.
double SaturatedServoOvershoot() {
  auto f = [](const std::array<double, 2>& x) {
    const double u = std::clamp(1 - x[0], -0.25, 0.25);
    return std::array<double, 2>{x[1], 100 * u - 10 * x[1]};
  };
  std::array<double, 2> x{0, 0};
  const double h = 1e-5;
  double peak = 0;
  for (int i = 0; i < 200000; ++i) {
    const auto k1 = f(x);
    const auto k2 = f({x[0] + h / 2 * k1[0], x[1] + h / 2 * k1[1]});
    const auto k3 = f({x[0] + h / 2 * k2[0], x[1] + h / 2 * k2[1]});
    const auto k4 = f({x[0] + h * k3[0], x[1] + h * k3[1]});
    for (size_t j = 0; j < 2; ++j) x[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
    peak = std::max(peak, x[0]);
  }
  return 100 * (peak - 1);
}

// The servo driven by a relay with hysteresis, θ'' + 10 θ' = 100·r with r = ±1
// turning to −1 where e = 1 − θ falls below −0.1 and to +1 where it rises
// above 0.1, integrated as above with each switching placed within its step
// by the error's linear interpolation; answers the cycle's amplitude of θ
// and its period over the last second of 0..3 s.
std::pair<double, double> RelayServoCycle() {
  double r = 1;
  auto f = [&r](const std::array<double, 2>& x) {
    return std::array<double, 2>{x[1], 100 * r - 10 * x[1]};
  };
  auto step = [&f](const std::array<double, 2>& x, double h) {
    const auto k1 = f(x);
    const auto k2 = f({x[0] + h / 2 * k1[0], x[1] + h / 2 * k1[1]});
    const auto k3 = f({x[0] + h / 2 * k2[0], x[1] + h / 2 * k2[1]});
    const auto k4 = f({x[0] + h * k3[0], x[1] + h * k3[1]});
    std::array<double, 2> y = x;
    for (size_t j = 0; j < 2; ++j) y[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
    return y;
  };
  std::array<double, 2> x{0, 0};
  const double h = 1e-5;
  double t = 0, hi = -1e9, lo = 1e9, firstUp = -1, lastUp = -1;
  int ups = 0;
  while (t < 3) {
    std::array<double, 2> y = step(x, h);
    const double e0 = 1 - x[0], e1 = 1 - y[0];
    const double edge = r > 0 ? -0.1 : 0.1;
    if ((e0 - edge) * (e1 - edge) < 0) {  // the relay turns inside the step
      const double part = h * (e0 - edge) / (e0 - e1);
      x = step(x, part);
      r = -r;
      x = step(x, h - part);
    } else {
      x = y;
    }
    const double before = 1 - e0;
    t += h;
    if (t > 2) {
      hi = std::max(hi, x[0]), lo = std::min(lo, x[0]);
      if (before < 1 && x[0] >= 1) {
        const double at = t - h * (x[0] - 1) / (x[0] - before);
        if (firstUp < 0) firstUp = at;
        lastUp = at, ++ups;
      }
    }
  }
  return {(hi - lo) / 2, (lastUp - firstUp) / (ups - 1)};
}

const std::map<std::string, Analytic> kAnalytic = {
    {"04_SERVO_TF.MAT", {kServoOvershoot, 0}},
    {"08_SATURATION.MAT", {SaturatedServoOvershoot(), 0}},
    {"05_SERVO_ZP.MAT", {kServoOvershoot, 0}},
    {"07_MATRIX_LOAD.MAT", {kServoOvershoot, 0.2}},
};

TEST_P(InstalledExampleTest, TheInstalledModuleSimulatesItWithoutAFault) {
  fs::copy_file(file, "TORVIK.MAT");
  if (const std::string companion = ExampleCompanionName(GetParam()); !companion.empty())
    fs::copy_file(kShipped / "EXAMPLES" / companion, "TORVIK.NL");
  fs::create_directory("ADD");
  fs::copy_file(kShipped / "ADD/TOR_STR.M", "ADD/TOR_STR.M");
  // The model as Start writes it for the example's element parameters.
  TranslationState translation;
  ASSERT_EQ(Translate(translation), TRANSLATE_OK);
  WriteBytes("START.FLG", {0});

  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen",
                                  "ASAN_OPTIONS=detect_leaks=0", "HOME=" + dir.Path().string()};
  ASSERT_EQ(RunToEnd(kPrograms / "matlab-s.exe", {"--batch"}, env, dir.Path(), "stderr.txt"), 0)
      << ReadText("stderr.txt");
  EXPECT_EQ(ReadBytes("START.FLG"), Bytes{1});
  const std::string report = ReadText("RESULT.TXT");
  EXPECT_NE(report.find("Система устойчива"), std::string::npos) << report;

  auto analytic = kAnalytic.find(GetParam().Name);
  if (analytic != kAnalytic.end()) {
    EXPECT_NEAR(Reported(report, "Перерегулирование: "), analytic->second.Overshoot, 0.01)
        << report;
    EXPECT_NEAR(Reported(report, "Статическая ошибка в конце: "), analytic->second.StaticError,
                1e-3)
        << report;
  }
  if (GetParam().Name == "09_RELAY.MAT") {
    const size_t cycle = report.find("Автоколебания координаты: ");
    ASSERT_NE(cycle, std::string::npos) << report;
    const auto [amplitude, period] = RelayServoCycle();
    EXPECT_NEAR(Reported(report.substr(cycle), "амплитуда "), amplitude, 1e-4) << report;
    EXPECT_NEAR(Reported(report.substr(cycle), "период "), period, 1e-4) << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, InstalledExampleTest, ::testing::ValuesIn(ExampleFiles()),
                         [](const auto& test) {
                           std::string name = test.param.Name.substr(0, test.param.Name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return "E" + name;
                         });

}  // namespace
