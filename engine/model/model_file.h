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

// Parses `text`; `fileName` names the file in messages. Answers false with
// "FILE, строка N: ожидалось WHAT" when the text is no valid model.
bool ParseModel(const std::string& text, const std::string& fileName, Model& out,
                std::string& error);

// Reads and parses the file.
bool ReadModelFile(const std::string& path, Model& out, std::string& error);

// Evaluates one element of a bracketed vector: a number or an expression of
// numbers with + - * / and no blanks. Answers false when it is none.
bool EvalVectorElement(const std::string& text, double& value);

}  // namespace engine
