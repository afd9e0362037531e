/*
 * Turns the text of a model file into a Model in three stages: a splitter cuts each line into a
 * keyword and quoted arguments, Build checks these and appends a port or statement to the model,
 * and a last pass checks that the signals join up. Numbers inside quoted vectors go through a
 * small expression parser. The first fault ends the reading; it travels as a line number and an
 * expected text, and becomes the error message in one place. A value that is not finite is also
 * reported with its block and section, so that the caller can trace it to the data.
 */
#include "engine/model/model_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "data/file_io.h"
#include "data/file_limits.h"
#include "engine/file_texts.h"
#include "engine/model/model_texts.h"

namespace engine {

namespace {

// A fault at a line: the message says where and what was expected.
struct Fault {
  int Line = 0;
  std::string Expected;
};

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 may be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool IsSignalName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsNameChar(c)) return false;
  return true;
}

// Recursive descent over an expression without blanks:
// expr = term {(+|-) term}; term = unary {(*|/) unary}; unary = (+|-) unary | number.
class ExpressionParser {
 public:
  explicit ExpressionParser(const std::string& text) : s_(text) {}

  // The whole text must be consumed, so "2x" fails although it starts with a number. A result
  // beyond the double range fails too but sets the flag: -1/1e-316 parses well and gives minus
  // infinity. A syntax fault leaves the flag false, which lets ParseVector tell the two apart.
  bool Parse(double& value) {
    if (!Expr(value) || pos_ != s_.size()) return false;
    notFinite_ = !std::isfinite(value);
    return !notFinite_;
  }
  // The text is a valid expression whose value is no finite number.
  bool NotFinite() const { return notFinite_; }

 private:
  bool Expr(double& v) {
    if (!Term(v)) return false;
    while (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
      char op = s_[pos_++];
      double r;
      if (!Term(r)) return false;
      // Folding into v as each term arrives makes the operators left associative: 2-3-4 is (2-3)-4
      // = -5.
      v = op == '+' ? v + r : v - r;
    }
    return true;
  }
  bool Term(double& v) {
    if (!Unary(v)) return false;
    while (pos_ < s_.size() && (s_[pos_] == '*' || s_[pos_] == '/')) {
      char op = s_[pos_++];
      double r;
      if (!Unary(r)) return false;
      // A zero divisor counts as an invalid expression, not as a value that is not finite, so 1/0
      // leaves NotFinite false.
      if (op == '/' && r == 0) return false;
      v = op == '*' ? v * r : v / r;
    }
    return true;
  }
  // Signs bind tighter than * and /, and may be stacked: -1/0.5 is (-1)/0.5 = -2, and 2*-3 is -6.
  bool Unary(double& v) {
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
      char op = s_[pos_++];
      if (!Unary(v)) return false;
      if (op == '-') v = -v;
      return true;
    }
    return Number(v);
  }
  // Scans the extent of the literal by hand and leaves only the conversion to strtod. Forms that
  // strtod alone would take, such as "inf", "nan" or hexadecimal, therefore never pass as numbers.
  bool Number(double& v) {
    size_t start = pos_;
    bool digits = false;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      ++pos_;
      digits = true;
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        ++pos_;
        digits = true;
      }
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, a lone "." does not.
    if (!digits) return false;
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      // The exponent is scanned with a separate index and needs at least one digit, so "1e" and
      // "1e+" fail.
      size_t e = pos_ + 1;
      if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
      if (e >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[e]))) return false;
      while (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) ++e;
      pos_ = e;
    }
    v = std::strtod(s_.substr(start, pos_ - start).c_str(), nullptr);
    return true;
  }

  // Held by reference: the text must outlive the parser.
  const std::string& s_;
  size_t pos_ = 0;
  bool notFinite_ = false;
};

// One statement of a line: its keyword and its quoted arguments.
struct RawStatement {
  std::string Keyword;
  std::vector<std::string> Args;
};

// Carriage return counts as a blank, so lines ending in CR LF read the same as those ending in LF.
void SkipBlanks(const std::string& s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
}

// Answers 0 for a line without a statement, 1 for a statement, -1 for a fault.
int SplitStatement(const std::string& line, RawStatement& st, std::string& expected) {
  // The index i only moves forward through the line: keyword, opening bracket, arguments,
  // semicolon, then nothing but blanks or a % comment.
  size_t i = 0;
  SkipBlanks(line, i);
  if (i == line.size() || line[i] == '%') return 0;
  size_t start = i;
  while (i < line.size() && IsNameChar(line[i])) ++i;
  st.Keyword = line.substr(start, i - start);
  if (st.Keyword.empty()) {
    expected = kExpectStatement;
    return -1;
  }
  SkipBlanks(line, i);
  if (i == line.size() || line[i] != '(') {
    expected = kExpectOpen;
    return -1;
  }
  ++i;
  SkipBlanks(line, i);
  if (i < line.size() && line[i] == ')') {
    ++i;
  } else {
    // Each pass takes one quoted argument and then needs a comma or the closing bracket. After a
    // comma another argument must follow, so a trailing comma is a fault.
    for (;;) {
      SkipBlanks(line, i);
      if (i == line.size() || line[i] != '\'') {
        expected = kExpectString;
        return -1;
      }
      // The next apostrophe ends the argument; there is no escape for one inside. Commas, brackets
      // and % between apostrophes are plain text.
      size_t close = line.find('\'', i + 1);
      if (close == std::string::npos) {
        expected = kExpectString;
        return -1;
      }
      st.Args.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      SkipBlanks(line, i);
      if (i < line.size() && line[i] == ',') {
        ++i;
        continue;
      }
      if (i < line.size() && line[i] == ')') {
        ++i;
        break;
      }
      expected = kExpectCommaOrClose;
      return -1;
    }
  }
  SkipBlanks(line, i);
  if (i == line.size() || line[i] != ';') {
    expected = kExpectSemicolon;
    return -1;
  }
  ++i;
  SkipBlanks(line, i);
  if (i < line.size() && line[i] != '%') {
    expected = kExpectLineEnd;
    return -1;
  }
  return 1;
}

// "nan", "-nan" or "inf" in a vector, as a value that is no number is written.
bool NamesNonFinite(const std::string& text) {
  std::string lower;
  for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// Answers false when the text is no bracketed vector of numbers; `notFinite`
// then says whether an element was a valid expression of no finite value.
bool ParseVector(const std::string& text, std::vector<double>& out, bool& notFinite) {
  // Elements are appended to out, so the caller passes an empty vector; "[]" is valid and adds
  // nothing.
  notFinite = false;
  size_t i = 0;
  SkipBlanks(text, i);
  if (i == text.size() || text[i] != '[') return false;
  // The first closing bracket must be the last thing but blanks, so "[1] 2" is refused.
  size_t close = text.find(']', i);
  if (close == std::string::npos) return false;
  size_t end = close + 1;
  SkipBlanks(text, end);
  if (end != text.size()) return false;
  std::istringstream items(text.substr(i + 1, close - i - 1));
  std::string item;
  // Elements are split at whitespace, which is why an expression may hold none: "[-1/0.5 3]" gives
  // -2 and 3, while "[1 - 2]" fails at the lone minus.
  while (items >> item) {
    double v;
    ExpressionParser parser(item);
    if (!parser.Parse(v)) {
      notFinite = parser.NotFinite();
      return false;
    }
    out.push_back(v);
  }
  return true;
}

bool ParseTerms(const std::string& text, std::vector<ModelTerm>& out) {
  std::istringstream items(text);
  std::string item;
  while (items >> item) {
    // The sign is compulsory, even on the first term, and touches its name: "+a -b" gives a with
    // +1 and b with -1.
    if (item.size() < 2 || (item[0] != '+' && item[0] != '-')) return false;
    std::string name = item.substr(1);
    if (!IsSignalName(name)) return false;
    out.push_back({item[0] == '+' ? 1.0 : -1.0, name});
  }
  return !out.empty();
}

bool Build(const RawStatement& st, int line, Model& model, Fault& fault,
           ModelValueFault& valueFault) {
  // Both helpers record the fault and answer false, so a check can return their result directly.
  auto fail = [&](const std::string& what) {
    fault = {line, what};
    return false;
  };
  auto argCount = [&](size_t n) {
    if (st.Args.size() == n) return true;
    fault = {line, kExpectArgCount + std::to_string(n)};
    return false;
  };
  const std::string& k = st.Keyword;
  if (k == "model") {
    if (!argCount(1)) return false;
    model.Name = st.Args[0];
    return true;
  }
  // Any statement but model itself needs the name set, which makes model the first statement.
  if (model.Name.empty()) return fail(kExpectModelFirst);
  if (k == "input" || k == "output") {
    if (!argCount(2)) return false;
    if (!IsSignalName(st.Args[0])) return fail(kExpectSignalName);
    const std::string& role = st.Args[1];
    if (k == "input" && role != "control" && role != "disturbance") return fail(kExpectRole);
    if (k == "output" && role != "coordinate") return fail(kExpectOutputRole);
    // A role may occur once among the inputs or outputs, so there is at most one control, one
    // disturbance and one coordinate.
    auto& ports = k == "input" ? model.Inputs : model.Outputs;
    for (const ModelPort& p : ports)
      if (p.Role == role) return fail(kExpectUniqueRole + "'" + role + "'");
    ports.push_back({st.Args[0], role, line});
    return true;
  }
  ModelStatement s;
  s.Line = line;
  if (k == "junction" || k == "integrator") {
    if (!argCount(3)) return false;
    s.Type = k == "junction" ? ModelStatement::Junction : ModelStatement::Integrator;
  } else if (k == "block") {
    if (!argCount(9)) return false;
    s.Type = ModelStatement::Block;
  } else {
    return fail(kExpectStatement);
  }
  s.Name = st.Args[0];
  s.Out = st.Args[1];
  if (!IsSignalName(s.Out)) return fail(kExpectSignalName);
  if (s.Type == ModelStatement::Junction) {
    if (!ParseTerms(st.Args[2], s.In)) return fail(kExpectTerms);
  } else {
    if (!IsSignalName(st.Args[2])) return fail(kExpectSignalName);
    s.In.push_back({1.0, st.Args[2]});
  }
  if (s.Type == ModelStatement::Block) {
    static const char* const kSections[3] = {"Zeros", "Poles", "Gain"};
    std::vector<double> values[3];
    // The arguments after name, output and input come in pairs of title and vector: for j = 0, 1,
    // 2 the titles stand at 3, 5, 7 and the vectors at 4, 6, 8.
    for (int j = 0; j < 3; ++j) {
      if (st.Args[static_cast<size_t>(3 + 2 * j)] != kSections[j])
        return fail(kExpectSection + "'" + kSections[j] + "'");
      const std::string& text = st.Args[static_cast<size_t>(4 + 2 * j)];
      bool notFinite = false;
      if (!ParseVector(text, values[j], notFinite)) {
        // The grammar has no words, so a written nan or inf looks like a syntax fault to the
        // parser; searching the raw text puts it with the overflowing values.
        if (!notFinite && !NamesNonFinite(text))
          return fail(kExpectVector + " (" + kExpectNumber + ")");
        valueFault = {s.Name, j};
        return fail(kExpectFiniteValue);
      }
    }
    if (values[2].size() != 1) return fail(kExpectOneGain);
    // One zero more than poles may yet be realised (see AssembleModel).
    if (values[0].size() > values[1].size() + 1) return fail(kExpectProper);
    s.Zeros = values[0];
    s.Poles = values[1];
    s.Gain = values[2][0];
  }
  model.Statements.push_back(std::move(s));
  return true;
}

// Every signal has exactly one source; every signal read has one.
bool CheckSignals(const Model& model, Fault& fault) {
  // Sources are collected from the inputs and all statements before a read is checked. Statements
  // may thus stand in any order and form feedback loops.
  std::map<std::string, int> source;  // signal -> line of its source
  auto addSource = [&](const std::string& signal, int line) {
    if (source.count(signal)) {
      fault = {line, kExpectOneSource + "'" + signal + "'"};
      return false;
    }
    source[signal] = line;
    return true;
  };
  for (const ModelPort& p : model.Inputs)
    if (!addSource(p.Signal, p.Line)) return false;
  for (const ModelStatement& s : model.Statements)
    if (!addSource(s.Out, s.Line)) return false;
  for (const ModelStatement& s : model.Statements)
    for (const ModelTerm& t : s.In)
      if (!source.count(t.Signal)) {
        fault = {s.Line, kExpectSource + "'" + t.Signal + "'"};
        return false;
      }
  for (const ModelPort& p : model.Outputs)
    if (!source.count(p.Signal)) {
      fault = {p.Line, kExpectSource + "'" + p.Signal + "'"};
      return false;
    }
  return true;
}

}  // namespace

bool EvalVectorElement(const std::string& text, double& value) {
  return ExpressionParser(text).Parse(value);
}

bool ParseModel(const std::string& text, const std::string& fileName, Model& out,
                std::string& error, ModelValueFault* valueFault) {
  Model model;
  Fault fault;
  ModelValueFault value;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool ok = true;
  while (ok && std::getline(lines, line)) {
    // Blank and comment lines count too, so that the number matches the line in the file.
    ++number;
    RawStatement st;
    std::string expected;
    int r = SplitStatement(line, st, expected);
    if (r < 0) {
      fault = {number, expected};
      ok = false;
    } else if (r > 0) {
      ok = Build(st, number, model, fault, value);
    }
  }
  if (ok && model.Name.empty()) {
    // Something absent from the whole text has no line of its own; the fault is laid on the last
    // line read.
    fault = {number, kExpectModelFirst};
    ok = false;
  }
  if (ok) {
    bool coordinate = false;
    for (const ModelPort& p : model.Outputs) coordinate |= p.Role == "coordinate";
    if (!coordinate) {
      fault = {number, kExpectCoordinate};
      ok = false;
    }
  }
  if (ok) ok = CheckSignals(model, fault);
  if (!ok) {
    error = fileName + kModelLine + std::to_string(fault.Line) + kModelExpected + fault.Expected;
    // For a fault of another kind this hands back the default, with section -1, and so clears what
    // an earlier call left there.
    if (valueFault != nullptr) *valueFault = value;
    return false;
  }
  // Only a model that passed all checks reaches the caller; on failure out keeps its former
  // content.
  out = std::move(model);
  return true;
}

bool ReadModelFile(const std::string& path, Model& out, std::string& error,
                   ModelValueFault* valueFault) {
  std::string text;
  if (!file_io::ReadWhole(path, text, file_limits::kModelFile)) {
    // errno tells a file over the size limit from one that could not be read, so nothing that may
    // change it can come between the read and this test.
    error = errno == EFBIG
                ? path + kFileTooLarge + std::to_string(file_limits::kModelFile) + kFileTooLargeUnit
                : kModelCannotOpen + path;
    return false;
  }
  return ParseModel(text, path, out, error, valueFault);
}

}  // namespace engine
