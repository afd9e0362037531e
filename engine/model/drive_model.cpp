/*
 * Builds the closed loop, reduces it to its minimal part, then derives the open loop and the
 * forward path by the route the form calls for and reduces those too. The parts gather in a local
 * model copied to `out` last, so a failed build leaves `out` unchanged.
 */
#include "engine/model/drive_model.h"

#include "engine/codes.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/system_builder.h"

namespace engine {

bool BuildDriveModel(const TransferKT& v, const Model* model, DriveModel& out, std::string& error) {
  DriveModel d;
  SystemDescription closed;
  if (!BuildSystem(v, model, closed, error)) return false;
  d.Form = CodeOf(v[kt::SPEC_FORM]);
  d.Assembled = closed.System;
  d.HasDisturbance = closed.HasDisturbance;
  d.RealisationMismatch = closed.RealisationMismatch;
  if (!MinimalRealisation(d.Assembled, d.Closed, d.RemovedModes, error)) return false;
  std::string why;
  StateSpace open, forward;
  if (d.Form == SF_SCHEME) {
    d.HasOpenLoop = AssembleOpenLoop(*model, open, forward, why);
    // y14 = K11·θ: with K11 = 0 the feedback's row is zero outright.
    d.MainLoopClosed = d.HasOpenLoop && !(open.C.isZero(0) && open.D.isZero(0));
  } else {
    double mismatch = 0;
    d.HasOpenLoop = BuildOpenLoop(v, d.Form, open, mismatch, why);
    forward = open;
  }
  if (d.HasOpenLoop) {
    // RemovedModes reports on the closed loop alone, so the modes dropped here are discarded.
    std::vector<std::complex<double>> unused;
    if (!MinimalRealisation(open, d.Open, unused, error) ||
        !MinimalRealisation(forward, d.Forward, unused, error))
      return false;
  }
  out = d;
  return true;
}

}  // namespace engine
