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

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"
#include "engine/analysis/limit_cycle.h"
#include "engine/analysis/metrics.h"
#include "engine/model/drive_model.h"
#include "engine/model/run_settings.h"
#include "engine/nonlinear/nonlinear_dynamics.h"
#include "engine/nonlinear/nonlinear_model.h"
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

  // The nonlinear elements: the companion's table, why it was taken for
  // none (a damaged file), the places it fills that the form has not got.
  NonlinearTable Table;
  std::string TableFault;
  std::vector<int> NotApplied;
  // Elements stand on places the form has: the run is the nonlinear
  // drive's (Drive stays the linear drive, whose poles the report gives).
  bool Nonlinear = false;
  NonlinearModel NonlinearDrive;
  // What the run did with each element (in the model's signal order), and
  // Euler's switchings, which it steps over.
  std::vector<ElementAccount> Accounts;
  long SteppedOver = 0;
  // The steady oscillation of the coordinate (in the user's unit), and of
  // each element's input.
  LimitCycle Cycle;
  std::vector<LimitCycle> InputCycles;
  // The run has settled on a value (no cycle; over the run's last fifth the
  // coordinate within a tenth of the allowed band of its end value and
  // within a hundredth of its largest excursion): the step figures take it
  // as steady.
  bool Settled = false;
};

// Whether a nonlinear element's channel is an angle, shown in the user's
// unit like the coordinate: the backlash's, and the error channel's of
// forms 2–5; the others (voltages, torques) are as the elements give them.
bool AngleChannel(int place);

// Reads the files in the current directory and runs. Answers false with the
// fault's message.
bool RunCalculation(Calculation& c, std::string& error);

// The same on a vector in memory and a model already read (nullptr unless
// the form is the structural scheme), the drive linear.
bool RunCalculation(const TransferKT& data, const Model* model, Calculation& c, std::string& error);

// With the nonlinear elements of `table`; LinSim does not apply where they
// stand on the form's places (a fault: the Start refuses it before).
bool RunCalculation(const TransferKT& data, const Model* model, const NonlinearTable& table,
                    Calculation& c, std::string& error);

// The companion of the data file in the current directory (TORVIK.NL): a
// damaged one is taken for none, with the reason in `fault`.
NonlinearTable ReadCompanion(std::string& fault);

// Reads the data file and, for the structural scheme, the model file of the
// current directory; `used` is &model for the scheme and nullptr otherwise.
bool ReadRunFiles(TransferKT& data, Model& model, const Model*& used, std::string& error);

// Which of coordinate, velocity, acceleration an output code shows; any
// unknown code shows the coordinate.
void ShownOutputs(int code, bool shown[3]);

}  // namespace engine
