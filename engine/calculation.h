// One run of the calculation module, without a screen: read the data file
// (and, for the structural scheme, the model file), build the drive's model,
// set the inputs, the grid and the initial state, simulate, and compute the
// figures. The results are in the user's units: angles in the unit of index
// 206, velocity and acceleration in that unit per second and per second
// squared, the load torque in N·m.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/metrics.h"
#include "engine/model/drive_model.h"
#include "engine/model/run_settings.h"
#include "engine/simulation/simulation.h"

namespace engine {

struct Calculation {
  TransferKT Data{};
  RunSettings Settings;
  Method Solver = Method::LinSim;
  DriveModel Drive;
  TimeGrid Grid;
  Inputs In;
  Eigen::VectorXd X0;
  std::vector<int> UnmetInitial;
  SimulationResult Result;  // in the user's units
  Metrics Figures;
  bool DisturbanceChosen = false;  // a disturbance was chosen but the form has no torque input
  // The largest deviation of the coordinate that the load torque causes, in
  // the user's unit, and when it occurs: the run less a run without the
  // torque (the system is linear). NaN when no torque acts.
  double TorqueDeviation = NAN, TorqueDeviationAt = NAN;
};

// Reads the files in the current directory and runs. Answers false with the
// fault's message.
bool RunCalculation(Calculation& c, std::string& error);

// The same on a vector in memory and a model already read (nullptr unless
// the form is the structural scheme).
bool RunCalculation(const TransferKT& data, const Model* model, Calculation& c, std::string& error);

// Reads the data file and, for the structural scheme, the model file of the
// current directory; `used` is &model for the scheme and nullptr otherwise.
bool ReadRunFiles(TransferKT& data, Model& model, const Model*& used, std::string& error);

// Which of coordinate, velocity, acceleration an output code shows; any
// unknown code shows the coordinate.
void ShownOutputs(int code, bool shown[3]);

}  // namespace engine
