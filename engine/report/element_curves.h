// The curves of a nonlinear drive's elements: each element's input and
// output as the results window can add them to the plot, in the order of
// RESULT.CSV's columns (the companion's rows, each element's input before
// its output), named as the report names the element («вход насыщения
// (4)») and with the unit of the signal.
#pragma once

#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/report/plot_curves.h"

namespace engine {

// A curve of an element: the plot's curve (on an axis of its own), the
// element's place (a row of the companion) and whether it is the input.
struct ElementCurve {
  PlotCurve Curve;
  int Place = 0;
  bool Input = true;
};

// None for a linear run.
std::vector<ElementCurve> ElementCurves(const Calculation& c);

// "насыщения (4)", "люфта (7)", "реле (канал ошибки)": the element of a
// place as its curves name it after "вход " and "выход ".
std::string ElementCurveName(int type, int place);

}  // namespace engine
