// TransferKT: the parameter vector of 212 doubles that holds every user
// setting. Its layout (what each index holds), its codes and its default
// image. Codes and counts are whole-number doubles, truncated when read back;
// NaN marks an absent root in the zeros-and-poles block.
#pragma once

#include <array>
#include <cstdint>

using TransferKT = std::array<double, 212>;

constexpr int kTransferSize = 212;

// Indices of the vector.
namespace kt {
// Element parameters of the structural scheme.
constexpr int K1 = 0, K2 = 1, K3 = 2, K4 = 3, K5 = 4, K6 = 5, K7 = 6, K8 = 7, K9 = 8, K10 = 9,
              K11 = 10;
constexpr int T1 = 11, T2 = 12, T3 = 13, T4 = 14, T5 = 15, T6 = 16, T7 = 17, T8 = 18, T9 = 19,
              T10 = 20, T11 = 21;
constexpr int F6 = 22;
// Signals: the type, then eight parameters, from the signal's base.
constexpr int CONTROL_BASE = 0;      // control signal: 23..31
constexpr int DISTURBANCE_BASE = 9;  // disturbance signal: 32..40
constexpr int SIGNAL_TYPE = 23;
constexpr int HARMONIC_AMPLITUDE = 24, HARMONIC_FREQUENCY = 25, LINEAR_COEFFICIENT = 26,
              MEANDER_AMPLITUDE = 27, MEANDER_JUMP = 28, MEANDER_PAUSE = 29, STEP_AMPLITUDE = 30,
              NOISE_AMPLITUDE = 31;
// Simulation.
constexpr int START_TIME = 41, END_TIME = 42, TIME_STEP = 43;
constexpr int SPEC_FORM = 44;
constexpr int METHOD = 45;
constexpr int OUTPUT = 46;  // the output choice (see the output codes)
// State matrices: order, A's editable column, B, B's second column, C, D.
constexpr int ORDER = 47, MATRIX_A = 48, MATRIX_B = 63, MATRIX_B2 = 78, MATRIX_C = 93,
              MATRIX_D = 108;
// Transfer function: a15..a0, b15..b0.
constexpr int NUMERATOR = 110, DENOMINATOR = 126;
constexpr int POLYNOMIAL_SIZE = 16;  // coefficients of each, the highest first
// Typical links: the 32 fields from 142 (T1, ξ1, T2, ξ2, K, L, T3..T13,
// T14, ξ14, T15, ξ15, T16..T26): the numerator's two forcing links of the
// second order (T, ξ from 142 and 144), K and L, its eleven forcing links of
// the first order; the denominator's two oscillatory links (T, ξ from 159
// and 161) and eleven aperiodic links.
constexpr int LINKS = 142, LINKS_K = 146, LINKS_L = 147;
constexpr int LINKS_FORCING = 148, LINKS_OSCILLATORY = 159, LINKS_APERIODIC = 163;
constexpr int LINKS_FIRST_ORDER_COUNT = 11;  // T3..T13 and T16..T26
// Zeros and poles: K, M1..M15, λ1..λ15.
constexpr int ZP_K = 174, ZEROS = 175, POLES = 190;
constexpr int ZP_COUNT = 15;
constexpr int ANGLE_UNIT = 206;
constexpr int INITIAL_COORDINATE = 207, INITIAL_VELOCITY = 208, INITIAL_ACCELERATION = 209;
constexpr int STATIC_ERROR = 210, STATIC_ERROR_UNIT = 211;
}  // namespace kt

// Forms of description (index 44).
enum : int { SF_SCHEME = 1, SF_MATRICES = 2, SF_TRANSFER = 3, SF_LINKS = 4, SF_ZEROS_POLES = 5 };
// Signal types (indices 23 and 32).
enum : int {
  SIG_HARMONIC = 1,
  SIG_LINEAR = 2,
  SIG_MEANDER = 3,
  SIG_STEP = 4,
  SIG_NOISE = 5,
  SIG_NONE = 6
};
// Units (indices 206 and 211).
enum : int { UNIT_RADIANS = 1, UNIT_DEGREES = 2, UNIT_PERCENT = 3 };
// Integration methods (index 45).
enum : int {
  METHOD_ADAMS = 1,
  METHOD_EULER = 2,
  METHOD_GEAR = 3,
  METHOD_LINSIM = 4,
  METHOD_RK23 = 5,
  METHOD_RK45 = 6
};
// Output codes (index 46): which of coordinate, velocity, acceleration are
// shown. Any other value reads as 0 for the dialog and as the coordinate for
// the calculation module.
enum : int {
  OUT_NOTHING = 0,
  OUT_COORDINATE = 1,
  OUT_VELOCITY = 2,
  OUT_ACCELERATION = 3,
  OUT_COORDINATE_VELOCITY = 4,
  OUT_COORDINATE_ACCELERATION = 5,
  OUT_ALL = 6,
  OUT_VELOCITY_ACCELERATION = 7
};

// The vector the program writes when it restores the defaults.
const TransferKT& DefaultTransferKT();

// A code or count read back from the vector: truncated toward zero; NaN and
// values beyond the int range give 0 (they are never valid codes).
int TruncateCode(double value);
