/*
 * Turns an analysed drive model into an Octave script, a Python script, a JSON text and a MAT file
 * holding the same variables. MakeExportedModel first gathers the closed, open and forward systems
 * with their roots and polynomials. Groups then flattens them into named, commented lists of
 * variables, and the writers all walk those lists, so a variable added there reaches each format.
 * WriteModelFiles checks the folder, writes the three texts and leaves the MAT file, which needs a
 * library loaded at run time, for last.
 */
#include "engine/export/model_export.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <matio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/file_io.h"
#include "engine/analysis/zeros.h"
#include "engine/codes.h"
#include "engine/export/export_texts.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/model_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

// One variable of the export as every file holds it: a matrix of doubles,
// column after column, with its imaginary parts where any is not zero.
struct Variable {
  // Serves unchanged as the Octave and Python identifier, the MAT variable name and the JSON key,
  // so it must be valid in each of them.
  std::string Name;
  size_t Rows = 0, Cols = 0;
  // Element (i, j) lies at j * Rows + i: in a 2 by 3 matrix, (1, 2) is at 2 * 2 + 1 = 5. Im stays
  // empty for variables built from real values.
  std::vector<double> Re, Im;
  bool Vector = false;  // a row or a column: Python holds it flat
  bool Roots = false;   // complex roots: JSON holds each as [re, im]
  // Looks at the values, not at whether Im is filled: roots -1 and -2 carry two zero imaginary
  // parts and are still written as real numbers.
  bool Complex() const {
    for (double v : Im)
      if (v != 0) return true;
    return false;
  }
};

// The variables in the order the scripts define them, in groups, each
// group with its comment.
struct Group {
  // One string per output line; the writer of each script adds its own comment mark.
  std::vector<std::string> Comment;
  std::vector<Variable> Variables;
};

// Columns form the outer loop to give the column order that MAT files and the element formula
// above expect.
Variable MatrixVariable(const std::string& name, const Eigen::MatrixXd& m) {
  Variable v{name, static_cast<size_t>(m.rows()), static_cast<size_t>(m.cols()), {}, {}};
  for (Eigen::Index j = 0; j < m.cols(); ++j)
    for (Eigen::Index i = 0; i < m.rows(); ++i) v.Re.push_back(m(i, j));
  return v;
}

Variable RowVariable(const std::string& name, const std::vector<double>& values) {
  Variable v{name, 1, values.size(), values, {}};
  v.Vector = true;
  return v;
}

// Im is filled even for real roots, so that JSON can give pairs throughout. No roots give a 0 by 1
// column, which the writers treat as empty.
Variable RootsVariable(const std::string& name, const std::vector<Complex>& roots) {
  Variable v{name, roots.size(), 1, {}, {}};
  v.Vector = true;
  v.Roots = true;
  for (Complex r : roots) {
    v.Re.push_back(r.real());
    v.Im.push_back(r.imag());
  }
  return v;
}

Variable ScalarVariable(const std::string& name, double value) {
  return Variable{name, 1, 1, {value}, {}};
}

// A system's four matrices and its channel's roots and polynomials, the
// names ending in `suffix` (none for the closed loop's matrices).
void SystemVariables(const ExportedSystem& s, const std::string& matrices, const std::string& roots,
                     std::vector<Variable>& out, bool rootsFirst) {
  std::vector<Variable> m{
      MatrixVariable("A" + matrices, s.System.A), MatrixVariable("B" + matrices, s.System.B),
      MatrixVariable("C" + matrices, s.System.C), MatrixVariable("D" + matrices, s.System.D)};
  std::vector<Variable> r{RowVariable("num" + roots, s.Num), RowVariable("den" + roots, s.Den),
                          RootsVariable("z" + roots, s.Roots.Zeros),
                          RootsVariable("p" + roots, s.Roots.Poles),
                          ScalarVariable("k" + roots, s.Roots.Gain)};
  // Changes only the order of definition: the open loop shows its transfer function before the
  // matrices that realise it.
  if (rootsFirst) std::swap(m, r);
  out.insert(out.end(), m.begin(), m.end());
  out.insert(out.end(), r.begin(), r.end());
}

// The order head, closed, open, forward is a contract: ModelJson skips the first group and names
// the other three by position.
std::vector<Group> Groups(const ExportedModel& m) {
  std::vector<Group> groups;
  const bool scheme = m.Form == SF_SCHEME;
  Group head;
  head.Comment = {kExportHeading, kExportFormLine + kFormNames[m.Form], kExportUnits,
                  kExportMinimal};
  if (m.NonlinearOn) head.Comment.push_back(kExportNonlinear);
  head.Variables = {ScalarVariable("form", m.Form),
                    ScalarVariable("main_loop_closed", m.MainLoopClosed ? 1 : 0)};
  groups.push_back(head);
  Group closed;
  closed.Comment = {kExportClosedHeading,
                    m.TorqueInput ? kExportClosedInputsTorque : kExportClosedInputsControl,
                    kExportClosedRoots};
  // The closed loop takes the plain names A, B, C and D while its roots get _closed. The open loop
  // does the reverse, so the two groups never define the same name.
  SystemVariables(m.Closed, "", "_closed", closed.Variables, false);
  groups.push_back(closed);
  Group open;
  open.Comment = {scheme ? kExportOpenSchemeHeading : kExportOpenFormHeading, kExportOpenRoots};
  if (!m.MainLoopClosed) open.Comment.push_back(kExportNoMainLoop);
  SystemVariables(m.Open, "_open", "", open.Variables, true);
  groups.push_back(open);
  Group forward;
  forward.Comment = {scheme ? kExportForwardHeading : kExportForwardSameAsOpen,
                     kExportForwardRoots};
  SystemVariables(m.Forward, "_forward", "_forward", forward.Variables, false);
  groups.push_back(forward);
  return groups;
}

// The polynomial K·∏(s − r), highest power first, real.
std::vector<double> Expanded(const std::vector<Complex>& roots, double gain) {
  // Roots -1 and -2 with gain 3 give 1, 3, 2 and then 3, 9, 6.
  std::vector<double> p = PolynomialFromRoots(roots);
  for (double& c : p) c *= gain;
  return p;
}

// The gain goes into the numerator alone, which leaves the denominator with a leading coefficient
// of 1. Roots must be set before this call.
void FillPolynomials(ExportedSystem& s) {
  s.Num = Expanded(s.Roots.Zeros, s.Roots.Gain);
  s.Den = Expanded(s.Roots.Poles, 1);
}

// The channel from the first input alone, made minimal again: modes that
// only the load torque reaches are no part of it.
bool ErrorChannel(const StateSpace& s, StateSpace& out, std::string& error) {
  StateSpace channel = s;
  // eval() makes a temporary copy first; without it the matrix would be resized while its own
  // column is still being read.
  channel.B = channel.B.leftCols(1).eval();
  channel.D = channel.D.leftCols(1).eval();
  std::vector<Complex> removed;
  return MinimalRealisation(channel, out, removed, error);
}

// Works on input 0 and reads s.System, which therefore has to be filled beforehand; the roots and
// both polynomials are then derived from it.
bool ChannelRoots(ExportedSystem& s, std::string& error) {
  double mismatch = 0;
  if (!ChannelZpk(s.System, 0, s.Roots, mismatch, error)) return false;
  FillPolynomials(s);
  return true;
}

// The identically zero system of one input: no state, D = 0.
ExportedSystem ZeroSystem() {
  // The empty matrices keep the dimensions of a one-input, one-output system (0 by 1 and 1 by 0),
  // so C * B still has a valid shape. Num = 0 over Den = 1 is the same zero as a fraction.
  ExportedSystem s;
  s.System.A = Eigen::MatrixXd::Zero(0, 0);
  s.System.B = Eigen::MatrixXd::Zero(0, 1);
  s.System.C = Eigen::MatrixXd::Zero(1, 0);
  s.System.D = Eigen::MatrixXd::Zero(1, 1);
  s.Roots.Gain = 0;
  s.Num = {0};
  s.Den = {1};
  return s;
}

// Matrix rows in Octave's brackets.
std::string OctaveValue(const Variable& v) {
  auto element = [&](size_t i, size_t j) {
    const size_t k = j * v.Rows + i;
    // If one element is complex, all elements are written in this form. The call also avoids a
    // spaced sign inside brackets, which Octave could read as a separator between two elements.
    if (v.Complex()) return "complex(" + RoundTrip(v.Re[k]) + ", " + RoundTrip(v.Im[k]) + ")";
    return RoundTrip(v.Re[k]);
  };
  // Not zeros(): a script run after another may have a variable of that
  // name.
  if (v.Rows == 0 || v.Cols == 0)
    return "reshape([], " + std::to_string(v.Rows) + ", " + std::to_string(v.Cols) + ")";
  if (v.Rows == 1 && v.Cols == 1) return element(0, 0);
  std::string text = "[";
  for (size_t i = 0; i < v.Rows; ++i) {
    // Matrix rows go on lines of their own, while a column vector stays on one line: a 2 by 2
    // matrix opens with a line break, two roots read [-1; -2].
    text += v.Rows > 1 && !v.Vector ? "\n  " : "";
    for (size_t j = 0; j < v.Cols; ++j) text += (j > 0 ? ", " : "") + element(i, j);
    if (i + 1 < v.Rows) text += ";";
    if (v.Vector && i + 1 < v.Rows) text += " ";
  }
  return text + (v.Rows > 1 && !v.Vector ? "\n]" : "]");
}

// RoundTrip spells these values as Inf and NaN, which are not names in Python.
std::string PythonNumber(double v) {
  if (std::isnan(v)) return "float(\"nan\")";
  if (std::isinf(v)) return v > 0 ? "float(\"inf\")" : "-float(\"inf\")";
  return RoundTrip(v);
}

std::string PythonValue(const Variable& v) {
  const bool complex = v.Complex();
  auto element = [&](size_t k) {
    if (complex) return "complex(" + PythonNumber(v.Re[k]) + ", " + PythonNumber(v.Im[k]) + ")";
    return PythonNumber(v.Re[k]);
  };
  // The type is stated because RoundTrip writes 1.0 as 1, and numpy would make an integer array
  // from such elements.
  const std::string type = complex ? "complex" : "float";
  // A vector of length one is excluded here and stays an array, so code that indexes or iterates
  // over it does not depend on the system's order.
  if (v.Rows == 1 && v.Cols == 1 && !v.Vector) return element(0);
  if (v.Vector) {
    std::string text = "np.array([";
    for (size_t k = 0; k < v.Re.size(); ++k) text += (k > 0 ? ", " : "") + element(k);
    return text + "], dtype=" + type + ")";
  }
  // Nested lists cannot express a matrix of no rows with a known column count: np.array([]) has
  // shape (0,), whereas a 0 by 1 matrix B must keep its column.
  if (v.Rows == 0 || v.Cols == 0)
    return "np.zeros((" + std::to_string(v.Rows) + ", " + std::to_string(v.Cols) + "))";
  std::string text = "np.array([\n";
  for (size_t i = 0; i < v.Rows; ++i) {
    text += "    [";
    for (size_t j = 0; j < v.Cols; ++j) text += (j > 0 ? ", " : "") + element(j * v.Rows + i);
    text += "],\n";
  }
  return text + "], dtype=" + type + ")";
}

void Comment(std::string& text, const std::string& mark, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) text += mark + " " + line + "\n";
}

// JSON has no notation for infinities or NaN, so they become null.
nlohmann::json JsonNumber(double v) {
  if (!std::isfinite(v)) return nullptr;
  return v;
}

nlohmann::json JsonValue(const Variable& v) {
  // Pairs are used even when the roots are all real, so a reader meets one layout: -1 and -2
  // become [[-1, 0], [-2, 0]].
  if (v.Roots) {
    nlohmann::json roots = nlohmann::json::array();
    for (size_t k = 0; k < v.Re.size(); ++k)
      roots.push_back({JsonNumber(v.Re[k]), JsonNumber(v.Im.empty() ? 0 : v.Im[k])});
    return roots;
  }
  // Tested before the 1 by 1 case, so that a polynomial with one coefficient remains a list and
  // does not collapse into a number.
  if (v.Vector) {
    nlohmann::json row = nlohmann::json::array();
    for (double x : v.Re) row.push_back(JsonNumber(x));
    return row;
  }
  if (v.Rows == 1 && v.Cols == 1) return JsonNumber(v.Re[0]);
  // With no rows the result is [], which loses the column count; a 1 by 0 matrix becomes [[]].
  nlohmann::json rows = nlohmann::json::array();
  for (size_t i = 0; i < v.Rows; ++i) {
    nlohmann::json row = nlohmann::json::array();
    for (size_t j = 0; j < v.Cols; ++j) row.push_back(JsonNumber(v.Re[j * v.Rows + i]));
    rows.push_back(row);
  }
  return rows;
}

// libmatio, loaded when a MAT file is written: through HDF5 it brings some
// forty libraries (curl, gnutls, kerberos, ...) whose loading alone would
// cost every batch run of Start as much time as its calculation. The
// package depends on it by name (packaging/CMakeLists.txt).
class Matio {
 public:
  bool Load(std::string& error) {
    // The versioned name is tried first, the unversioned one only if that fails. RTLD_NOW makes
    // unresolved symbols fail here and not in a later call.
    for (const char* name : {"libmatio.so.11", "libmatio.so"})
      if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (handle_ == nullptr) {
      // dlerror may return null, and building a std::string from a null pointer is undefined,
      // hence the check below.
      const char* why = dlerror();
      error = kExportNoMatio + (why != nullptr ? std::string(why) : std::string());
      return false;
    }
    // The chain stops at the first function not found, so the error names that one. The pointers
    // may be called only after Load has returned true.
    return Bind(CreateVer, "Mat_CreateVer", error) && Bind(VarCreate, "Mat_VarCreate", error) &&
           Bind(VarWrite, "Mat_VarWrite", error) && Bind(VarFree, "Mat_VarFree", error) &&
           Bind(Close, "Mat_Close", error);
  }
  // Unloading leaves the function pointers dangling, so whatever calls through them, MatFile
  // included, must be destroyed before this object.
  ~Matio() {
    if (handle_ != nullptr) dlclose(handle_);
  }

  // The types come from matio.h through decltype, which does not evaluate its operand, so the
  // program needs no link to the library for them.
  decltype(&Mat_CreateVer) CreateVer = nullptr;
  decltype(&Mat_VarCreate) VarCreate = nullptr;
  decltype(&Mat_VarWrite) VarWrite = nullptr;
  decltype(&Mat_VarFree) VarFree = nullptr;
  decltype(&Mat_Close) Close = nullptr;

 private:
  template <typename F>
  bool Bind(F& f, const char* name, std::string& error) {
    f = reinterpret_cast<F>(dlsym(handle_, name));
    if (f == nullptr) error = kExportNoMatio + name;
    return f != nullptr;
  }
  void* handle_ = nullptr;
};

// A MAT file open for writing, closed whatever happens.
struct MatFile {
  // A reference, not a copy: the library object has to outlive the open file.
  const Matio& Lib;
  mat_t* Mat = nullptr;
  ~MatFile() {
    if (Mat != nullptr) Lib.Close(Mat);
  }
};

bool WriteMatVariable(const Matio& lib, mat_t* mat, const Variable& v) {
  size_t dims[2] = {v.Rows, v.Cols};
  // The split structure takes non-const pointers, so copies are passed and the variable stays
  // const.
  std::vector<double> re = v.Re, im = v.Im;
  matvar_t* var = nullptr;
  if (v.Complex()) {
    mat_complex_split_t split{re.data(), im.data()};
    var = lib.VarCreate(v.Name.c_str(), MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, &split, MAT_F_COMPLEX);
  } else {
    // With flags 0 matio makes its own copy of the data, so the vectors here need only live
    // through the call. An empty matrix passes a null pointer with its dimensions.
    var = lib.VarCreate(v.Name.c_str(), MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                        re.empty() ? nullptr : re.data(), 0);
  }
  if (var == nullptr) return false;
  const bool ok = lib.VarWrite(mat, var, MAT_COMPRESSION_NONE) == 0;
  // Freed before the result is returned, so a failed write does not leak the variable.
  lib.VarFree(var);
  return ok;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// std::to_chars without a precision gives the shortest text that restores the value, and ignores
// the locale, so the decimal mark is a point. The longest results have about 24 characters, well
// within the buffer.
std::string RoundTrip(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("NaN");
}

bool MakeExportedModel(const DriveModel& drive, const LoopAnalysis& analysis, ExportedModel& out,
                       std::string& error) {
  // Built locally and copied to out at the end, so a failure leaves the caller's model untouched.
  // NonlinearOn keeps its default here and is left to the caller.
  ExportedModel m;
  m.Form = drive.Form;
  m.MainLoopClosed = analysis.MainLoopClosed;
  m.TorqueInput = drive.HasDisturbance;
  m.ClosedPoles = analysis.ClosedPoles;
  m.Closed.System = drive.Closed;
  if (!m.TorqueInput) {
    // A form without the torque input has a zero column for it: left out.
    m.Closed.System.B = drive.Closed.B.leftCols(1).eval();
    m.Closed.System.D = drive.Closed.D.leftCols(1).eval();
  }
  if (!ChannelRoots(m.Closed, error)) return false;

  // The open loop's channel and roots as the analysis takes them: the roots
  // entered for the forms that give them.
  StateSpace forwardChannel;
  if (drive.HasOpenLoop && !ErrorChannel(drive.Forward, forwardChannel, error)) return false;
  if (m.MainLoopClosed) {
    if (!ErrorChannel(drive.Open, m.Open.System, error)) return false;
    // The roots come from the analysis and are not recomputed from the reduced matrices, so num
    // and den follow the roots as the analysis holds them.
    m.Open.Roots = analysis.Loop;
    FillPolynomials(m.Open);
  } else {
    m.Open = ZeroSystem();
  }
  m.Forward.System = forwardChannel;
  // In these forms the forward path is the open loop W(s) itself, so the same roots serve both.
  // Roots are computed from the matrices only for a scheme whose main loop is closed.
  if (m.Form != SF_SCHEME) {
    m.Forward.Roots = analysis.Loop;
    FillPolynomials(m.Forward);
  } else if (!m.MainLoopClosed) {
    // Without the main loop the analysis gives the forward path's roots.
    m.Forward.Roots = analysis.Loop;
    FillPolynomials(m.Forward);
  } else if (!ChannelRoots(m.Forward, error)) {
    return false;
  }
  out = m;
  return true;
}

std::string OctaveScript(const ExportedModel& m) {
  std::string text;
  for (const Group& g : Groups(m)) {
    Comment(text, "%", g.Comment);
    // The semicolon keeps Octave from echoing each value as the script runs.
    for (const Variable& v : g.Variables) text += v.Name + " = " + OctaveValue(v) + ";\n";
    text += "\n";
  }
  Comment(text, "%", {kExportSystems});
  // OCTAVE_VERSION is a builtin in Octave alone, so MATLAB skips the pkg command. The try lets the
  // script go on without the package, and the exist test then decides whether systems are built.
  text +=
      "if exist('OCTAVE_VERSION', 'builtin')\n"
      "  try\n"
      "    pkg load control\n"
      "  catch\n"
      "  end\n"
      "end\n"
      "if exist('ss') && exist('tf')\n"
      "  sys_closed = ss(A, B, C, D);\n"
      "  sys_open = tf(num, den);\n"
      "  sys_forward = ss(A_forward, B_forward, C_forward, D_forward);\n"
      "else\n"
      "  disp('" +
      kExportNoControlPackage +
      "');\n"
      "end\n";
  return text;
}

std::string PythonScript(const ExportedModel& m) {
  std::string text = "# -*- coding: utf-8 -*-\n";
  text += "import warnings\n\nimport numpy as np\nfrom scipy import signal\n\n";
  for (const Group& g : Groups(m)) {
    Comment(text, "#", g.Comment);
    for (const Variable& v : g.Variables) text += v.Name + " = " + PythonValue(v) + "\n";
    text += "\n";
  }
  Comment(text, "#", {kExportSystems});
  // The warning filter is confined to the with block, so the user's own settings return after it.
  text +=
      "with warnings.catch_warnings():\n"
      "    # A loop that is identically zero has a zero numerator.\n"
      "    warnings.simplefilter(\"ignore\", signal.BadCoefficients)\n"
      "    sys_closed = signal.StateSpace(A, B, C, D)\n"
      "    sys_open = signal.TransferFunction(num, den)\n"
      "    sys_forward = signal.StateSpace(A_forward, B_forward, C_forward, D_forward)\n\n";
  Comment(text, "#", {kExportPythonControl});
  text +=
      "try:\n"
      "    import control\n"
      "except ImportError:\n"
      "    control = None\n"
      "if control is not None:\n"
      "    ctl_closed = control.ss(A, B, C, D)\n"
      "    ctl_open = control.tf(num, den)\n"
      "    ctl_forward = control.ss(A_forward, B_forward, C_forward, D_forward)\n";
  return text;
}

std::string ModelJson(const ExportedModel& m) {
  // The ordered type keeps the order of insertion; the plain json type would sort the keys by
  // name.
  nlohmann::ordered_json json;
  json["form"] = m.Form;
  json["form_name"] = kFormNames[m.Form];
  json["main_loop_closed"] = m.MainLoopClosed;
  json["torque_input"] = m.TorqueInput;
  json["nonlinear_elements_left_out"] = m.NonlinearOn;
  const std::vector<Group> groups = Groups(m);
  const char* const names[] = {"closed", "open", "forward"};
  // Starts at 1 because the head group's values are already written above, there with real
  // booleans in place of 0 and 1.
  for (size_t g = 1; g < groups.size(); ++g) {
    nlohmann::ordered_json system;
    for (const Variable& v : groups[g].Variables) system[v.Name] = JsonValue(v);
    json[names[g - 1]] = system;
  }
  return json.dump(1) + "\n";
}

bool WriteModelMat(const ExportedModel& m, const std::string& path, std::string& error) {
  Matio lib;
  // Loading comes before the scratch file is made, so a missing library leaves nothing to clean
  // up.
  if (!lib.Load(error)) return false;
  // matio writes to a name of its own: a hidden file beside the target,
  // whose bytes then replace the target in one step.
  const size_t slash = path.rfind('/');
  // For /a/torvik_model.mat this gives /a/.torvik_model.mat.XXXXXX; mkstemp replaces the six X
  // characters in place and creates the file.
  std::string scratch = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." +
                        (slash == std::string::npos ? path : path.substr(slash + 1)) + ".XXXXXX";
  const int fd = mkstemp(scratch.data());
  if (fd < 0) {
    error = CannotWrite(path);
    return false;
  }
  // Only the reserved name is needed, since matio opens the file by name itself.
  close(fd);
  bool ok = true;
  {
    // The inner block ends the file's life before the bytes are read back: the destructor closes
    // it, and data still buffered would otherwise be missing.
    MatFile mat{lib};
    mat.Mat = lib.CreateVer(scratch.c_str(), nullptr, MAT_FT_MAT5);
    ok = mat.Mat != nullptr;
    for (const Group& g : Groups(m))
      for (const Variable& v : g.Variables) ok = ok && WriteMatVariable(lib, mat.Mat, v);
  }
  std::string bytes;
  if (ok) {
    ok = file_io::ReadWhole(scratch, bytes);
  }
  // Runs on success and failure alike, ahead of the test of ok, so neither path leaves the scratch
  // file behind.
  std::remove(scratch.c_str());
  if (!ok) {
    error = kExportMatFailed + path;
    return false;
  }
  return WriteTextFile(path, bytes, error, FileKind::User);
}

bool WriteModelFiles(const ExportedModel& m, const std::string& folder,
                     std::vector<std::string>& written, std::string& error) {
  struct stat st;
  // Creating an entry in a directory takes both write and search permission, hence the two access
  // flags.
  if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      access(folder.c_str(), W_OK | X_OK) != 0) {
    error = kExportNotFolder + folder;
    return false;
  }
  written.clear();
  // The three texts are complete before the first file is written. A later failure does not remove
  // files already written, and written lists exactly those.
  const std::pair<const std::string*, std::string> texts[] = {
      {&kModelScriptName, OctaveScript(m)},
      {&kModelPythonName, PythonScript(m)},
      {&kModelJsonName, ModelJson(m)},
  };
  for (const auto& [name, text] : texts) {
    const std::string path = Joined(folder, *name);
    if (!WriteTextFile(path, text, error, FileKind::User)) return false;
    written.push_back(path);
  }
  // Coming last, a failure of matio still leaves the three text files in the folder.
  const std::string mat = Joined(folder, kModelMatName);
  if (!WriteModelMat(m, mat, error)) return false;
  written.push_back(mat);
  return true;
}

}  // namespace engine
