// The texts of what the module shows of a nonlinear drive beside its run:
// the curves of the elements' inputs and outputs, the phase plane's
// coordinates and its table.
#pragma once

#include <string>

#include "data/nonlinear_table.h"

namespace engine {

// The element as a curve names it, after "вход " or "выход ": its type in
// the genitive, then its element number («вход насыщения (4)»), or the
// error channel in place of the number.
inline const std::string kCurveInput = "вход ";
inline const std::string kCurveOutput = "выход ";
inline const std::string kTypeGenitive[nl::kTypes] = {
    "",
    "насыщения",
    "зоны нечувствительности",
    "насыщения с зоной нечувствительности",
    "реле",
    "реле с зоной нечувствительности",
    "реле с гистерезисом",
    "люфта",
    "сухого трения",
};

// The units of the elements' signals by place, input and output ("" for an
// angle, which is in the user's unit): the voltages of elements 1–4, the
// motor's torque, the gearbox's angles, the friction's velocity of the motor
// shaft and its torque, the error.
inline const std::string kPlaceUnits[nl::kPlaces][2] = {
    {"В", "В"},     {"В", "В"}, {"В", "В"},       {"В", "В"},
    {"Н·м", "Н·м"}, {"", ""},   {"рад/с", "Н·м"}, {"", ""},
};

// The phase plane of the error: its coordinates (with the unit after a
// comma, as on the plot's other axes); the plane of the coordinate and the
// velocity takes their names from the plot of the run. The header of each
// table: t, then the two coordinates.
inline const std::string kPhaseError = "ошибка e";
inline const std::string kPhaseErrorRate = "производная ошибки ė";
inline const std::string kPhaseErrorCsvHeader = "t,e,de_dt";
inline const std::string kPhaseCoordinateCsvHeader = "t,coordinate,velocity";

}  // namespace engine
