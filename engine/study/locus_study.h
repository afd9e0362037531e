// The root locus of a study: the locus over the range, with the poles at the
// parameter's present value and, where the parameter is the loop's gain,
// the open loop's poles and zeros, where the branches begin and end. The
// values of each batch are computed on the machine's cores.
#pragma once

#include <string>

#include "engine/analysis/root_locus.h"
#include "engine/study/study.h"
#include "engine/study/study_arguments.h"

namespace engine {

struct LocusStudy {
  StudyArguments Arguments;
  RootLocus Locus;
  double Current = 0;  // the parameter's value in the data
  PoleSet CurrentPoles;
  bool LoopGain = false;
  PoleList OpenPoles, OpenZeros;  // valid when LoopGain
  // The drive's nonlinear elements, which the locus leaves out (it acts on
  // the linear drive): the report's line naming them, empty for none.
  std::string LinearPart;
};

// The poles at a batch of values, the values spread over the cores.
PoleEvaluator ParallelPoles(const Study& study);

// Prepares the study's gain path where it can (the locus of a gain is then
// one eigenvalue problem a value).
bool RunLocusStudy(Study& study, const StudyArguments& arguments, LocusStudy& out,
                   std::string& error);

}  // namespace engine
