// The integration methods by their codes at index 45 of the data file.
#pragma once

#include "data/transfer_kt.h"

namespace engine {

enum class Method : int {
  Adams = METHOD_ADAMS,    // CVODE, variable order Adams-Moulton
  Euler = METHOD_EULER,    // forward Euler with the grid step, by hand
  Gear = METHOD_GEAR,      // CVODE, BDF
  LinSim = METHOD_LINSIM,  // exact, through the matrix exponential
  RK23 = METHOD_RK23,      // ARKODE, Bogacki-Shampine 3(2)
  RK45 = METHOD_RK45,      // Dormand-Prince 5(4), the module's own
};

// The method of a code; false for a code that names none.
inline bool MethodFromCode(int code, Method& out) {
  if (code < METHOD_ADAMS || code > METHOD_RK45) return false;
  out = static_cast<Method>(code);
  return true;
}

inline int CodeOf(Method m) { return static_cast<int>(m); }

// The fixed tolerances of the variable-step methods, which the report shows.
constexpr double kRelativeTolerance = 1e-6;
constexpr double kAbsoluteTolerance = 1e-9;

// The tolerances a model is integrated to.
struct Tolerances {
  double Relative = kRelativeTolerance, Absolute = kAbsoluteTolerance;
};

// The variable-step methods' longest run of internal steps between two
// outputs: a stiff system on a long grid takes many, a runaway one is stopped.
constexpr long kMaxSolverSteps = 1000000;

}  // namespace engine
