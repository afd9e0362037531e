// The texts of what the module's plots read under the mouse.
#pragma once

#include <string>

namespace engine {

// Pieces of text to be joined around a number: a name ends with its own space and a unit begins
// with one, so kReadOmega, 2.5 and kReadRadPerSecond give "ω = 2.5 рад/с" with nothing added
// between.
inline const std::string kReadOmega = "ω = ";
inline const std::string kReadRadPerSecond = " рад/с";
inline const std::string kReadHertz = " Гц";
inline const std::string kReadMagnitude = "L = ";
inline const std::string kReadDecibel = " дБ";
inline const std::string kReadPhase = "φ = ";
// Unlike the other units it has no leading space, so the sign stands right against the number: "φ
// = 45°".
inline const std::string kReadDegree = "°";
inline const std::string kReadRe = "Re W = ";
inline const std::string kReadIm = "Im W = ";
inline const std::string kReadModulus = "|W| = ";
// The pole and zero names carry no equals sign; the value follows the trailing space directly.
inline const std::string kReadClosedPole = "полюс замкнутой системы ";
inline const std::string kReadOpenPole = "полюс разомкнутой системы ";
inline const std::string kReadOpenZero = "нуль разомкнутой системы ";
inline const std::string kReadDamping = "ζ = ";
inline const std::string kReadNatural = "ωn = ";
inline const std::string kReadPerSecond = " 1/с";
inline const std::string kReadAmplitude = "A = ";
inline const std::string kReadTime = "t = ";
inline const std::string kReadSeconds = " с";
inline const std::string kReadTransient = "h = ";
inline const std::string kReadWeight = "w = ";
// The series family: the run a curve belongs to.
inline const std::string kReadRunOf = "кривая при ";

}  // namespace engine
