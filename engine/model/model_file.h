// The drive's model file: blocks joined by named signals, in MATLAB syntax,
// one statement to a line (see docs/model-file.md). The reader parses the
// statements and checks that every signal has exactly one source; a model it
// cannot read is reported with the file, the line and what was expected.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ModelTerm {
  double Sign;  // +1 or -1
  std::string Signal;
};

struct ModelStatement {
  enum Kind { Junction, Integrator, Block };
  Kind Type = Block;
  std::string Name;
  std::string Out;
  std::vector<ModelTerm> In;  // one term of sign +1 for integrators and blocks
  // Blocks: OUT = Gain·∏(p − Zeros[i]) / ∏(p − Poles[j]) · IN.
  std::vector<double> Zeros, Poles;
  double Gain = 1;
  int Line = 0;
};

struct ModelPort {
  std::string Signal;
  std::string Role;  // inputs: "control" or "disturbance"; outputs: "coordinate"
  int Line = 0;
};

struct Model {
  std::string Name;
  std::vector<ModelPort> Inputs, Outputs;
  std::vector<ModelStatement> Statements;
};

// Where a block's section holds a value that is no finite number once read
// (written as nan or inf, beyond the double range, or overflowing in its
// expression, as −1/T does for a T of 1e-316): the block's name and the
// section, 0 zeros, 1 poles, 2 gain. The values come from the data file, so
// the caller may lay the fault on a parameter there. Section −1 for a fault
// of any other kind.
struct ModelValueFault {
  std::string Block;
  int Section = -1;
};

// Parses `text`; `fileName` names the file in messages. Answers false with
// "FILE, строка N: ожидалось WHAT" when the text is no valid model, and, with
// `valueFault` given, says there when the fault is a value that is no finite
// number.
bool ParseModel(const std::string& text, const std::string& fileName, Model& out,
                std::string& error, ModelValueFault* valueFault = nullptr);

// Reads and parses the file.
bool ReadModelFile(const std::string& path, Model& out, std::string& error,
                   ModelValueFault* valueFault = nullptr);

// Evaluates one element of a bracketed vector: a number or an expression of
// numbers with + - * / and no blanks. Answers false when it is none.
bool EvalVectorElement(const std::string& text, double& value);

}  // namespace engine
