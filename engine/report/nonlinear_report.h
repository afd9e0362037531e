// The report's lines on the nonlinear elements: each element with its
// parameters, the share of the run's time in each kind of its working, its
// switchings; how the switchings were found; the steady oscillation.
#pragma once

#include <string>

#include "engine/calculation.h"
#include "engine/report/text_format.h"

namespace engine {

// "насыщение (b₊ = 110 В, b₋ = -110 В), выход усилителя мощности (4)": each
// parameter with its place's unit; an angle (held in radians) also in
// degrees where the user works in them (angleScale: radians per the user's
// unit of angle).
std::string ElementTitle(const NonlinearElement& e, int place, double angleScale = 1);

// The section after the initial conditions (the companion's fault and the
// places not applied also for a linear run).
void NonlinearLines(const Calculation& c, Lines& line);

// For the tasks that act on the linear drive (the analysis, the root locus,
// the series, the synthesis): the line that says the nonlinear elements of the companion
// in the current directory are left out, naming them; empty where none
// stands on a place of the form of `data`.
std::string LinearPartNote(const TransferKT& data);
std::string LinearPartNote(int form);

// Where the step figures stand for a nonlinear run: the figures, or why
// there are none; then the steady oscillation, where there is one.
void NonlinearFigureLines(const Calculation& c, Lines& line);

}  // namespace engine
