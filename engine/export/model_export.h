// The drive's model handed on to Octave, MATLAB and Python: the closed loop
// that Start simulates, the open loop as the analysis cuts it and the
// forward path, each minimal and balanced as the module computes on it, with
// the transfer functions, zeros, poles and gains of their channels. Written
// into a folder the user names as
//   torvik_model.m     an Octave/MATLAB script: the numbers, then
//                      sys_closed = ss(A,B,C,D), sys_open = tf(num,den),
//                      sys_forward
//   torvik_model.mat   the same numbers as a MAT file of version 5 (matio)
//   torvik_model.py    the same with scipy.signal (StateSpace,
//                      TransferFunction) and, where it imports, `control`
//   torvik_model.json  the same numbers
// Every number is written as the shortest text that reads back as the same
// double, so each file gives the model to the last bit.
#pragma once

#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"

namespace engine {

// One system of the export: its realisation and the transfer function of
// its first channel, W = Gain·∏(s − Zeros)/∏(s − Poles) = Num/Den (highest
// power first).
struct ExportedSystem {
  StateSpace System;
  Zpk Roots;
  std::vector<double> Num, Den;
};

struct ExportedModel {
  int Form = 0;
  bool MainLoopClosed = true;
  bool TorqueInput = false;  // the closed loop's second input, the load torque
  bool NonlinearOn = false;  // nonlinear elements are on: the model is the drive's linear part
  ExportedSystem Closed;     // control (and load torque) → coordinate
  ExportedSystem Open;       // error → K11·θ for the scheme, W(s) for forms 2–5
  ExportedSystem Forward;    // error → θ
  std::vector<std::complex<double>> ClosedPoles;  // as the report gives them
};

// The model of the drive; `analysis` is the analysis of the same model (the
// open loop's roots are taken from it, as entered for the forms that give
// them). False with the reason when a channel's roots cannot be found.
bool MakeExportedModel(const DriveModel& drive, const LoopAnalysis& analysis, ExportedModel& out,
                       std::string& error);

// The shortest text that reads back as the same double in Octave, MATLAB,
// Python and JSON ("0.1", "-2.5e-07", "1e+300"); Inf, -Inf and NaN as
// Octave writes them.
std::string RoundTrip(double value);

std::string OctaveScript(const ExportedModel& m);
std::string PythonScript(const ExportedModel& m);
std::string ModelJson(const ExportedModel& m);
// The MAT file at `path`, replacing the old one in one step.
bool WriteModelMat(const ExportedModel& m, const std::string& path, std::string& error);

// The four files in `folder`, which must be a folder (a path only: nothing
// in it is run or expanded); false with the reason, naming the file that
// could not be written. `written` gets the paths written.
bool WriteModelFiles(const ExportedModel& m, const std::string& folder,
                     std::vector<std::string>& written, std::string& error);

}  // namespace engine
