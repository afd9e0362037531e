#include "engine/model/drive_model.h"

#include "engine/codes.h"
#include "engine/model/system_builder.h"

namespace engine {

bool BuildDriveModel(const TransferKT& v, const Model* model, DriveModel& out, std::string& error) {
  DriveModel d;
  SystemDescription closed;
  if (!BuildSystem(v, model, closed, error)) return false;
  d.Form = CodeOf(v[kt::SPEC_FORM]);
  d.Closed = closed.System;
  d.HasDisturbance = closed.HasDisturbance;
  d.RealisationMismatch = closed.RealisationMismatch;
  std::string why;
  if (d.Form == SF_SCHEME) {
    d.HasOpenLoop = AssembleOpenLoop(*model, d.Open, d.Forward, why);
    // y14 = K11·θ: with K11 = 0 the feedback's row is zero outright.
    d.MainLoopClosed = d.HasOpenLoop && !(d.Open.C.isZero(0) && d.Open.D.isZero(0));
  } else {
    double mismatch = 0;
    d.HasOpenLoop = BuildOpenLoop(v, d.Form, d.Open, mismatch, why);
    d.Forward = d.Open;
  }
  out = d;
  return true;
}

}  // namespace engine
