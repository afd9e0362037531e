// The studies' results as files of the program directory:
//   LOCUS.CSV    value,re,im: every pole of every value computed
//   LOCUS.JSON   the parameter and range, the critical values with their
//                crossing frequencies, the stable ranges, the poles at the
//                present value and, for a gain, the open loop's poles and
//                zeros
//   SWEEP.CSV    value,stable,overshoot,rise,peak,settling,static_error: one
//                row per value run; a figure that is not defined is empty
//   SWEEP_Y.CSV  the coordinate of each run: t, then one column per value
// Numbers with 15 significant digits (the JSON's as its library writes a
// double: exactly).
#pragma once

#include <string>

#include "engine/study/locus_study.h"
#include "engine/study/sweep.h"

namespace engine {

bool WriteLocusFiles(const LocusStudy& locus, const std::string& parameter, const std::string& csv,
                     const std::string& json, std::string& error);

// The JSON text of LOCUS.JSON.
std::string LocusJson(const LocusStudy& locus, const std::string& parameter);

bool WriteSweepFiles(const SweepResult& sweep, const std::string& csv, const std::string& ycsv,
                     std::string& error);
// SWEEP.CSV alone (the series window's table). The static error of a run
// that is not stable is left empty: it has no final value to err from.
bool WriteSweepTable(const SweepResult& sweep, const std::string& csv, std::string& error);

}  // namespace engine
