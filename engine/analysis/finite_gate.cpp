#include "engine/analysis/finite_gate.h"

#include <cmath>
#include <complex>

#include "engine/analysis/finite_texts.h"

namespace engine {

namespace {

bool Finite(std::complex<double> z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// A number as the refusal gives it: six significant digits in C notation.
std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

bool Refuse(const std::string& quantity, std::string& error) {
  error = kNotRepresentable + quantity + kNotRepresentableWhy;
  return false;
}

// The first index of `values` that is no finite number, or -1.
template <typename T, typename F>
long FirstNot(const std::vector<T>& values, F finite) {
  for (size_t i = 0; i < values.size(); ++i)
    if (!finite(values[i])) return static_cast<long>(i);
  return -1;
}

bool FiniteDouble(double x) { return std::isfinite(x); }

// A table of values against frequency or time: the first value that is no
// number, named with where it stands.
template <typename T, typename F>
bool CheckCurve(const std::vector<T>& values, const std::vector<double>& at, F finite,
                const std::string& quantity, const std::string& where, const std::string& unit,
                std::string& error) {
  const long i = FirstNot(values, finite);
  if (i < 0) return true;
  const size_t k = static_cast<size_t>(i);
  return Refuse(quantity + (k < at.size() ? where + Number(at[k]) + unit : ""), error);
}

}  // namespace

bool CheckCharacteristicFinite(const std::vector<double>& descending, std::string& error) {
  const long i = FirstNot(descending, FiniteDouble);
  if (i < 0) return true;
  return Refuse(kQuantityCharacteristic + std::to_string(i) + kQuantityCharacteristicOf, error);
}

bool CheckAnalysisFinite(const LoopAnalysis& a, std::string& error) {
  if (!std::isfinite(a.Loop.Gain)) return Refuse(kQuantityLoopGain, error);
  if (FirstNot(a.Loop.Zeros, Finite) >= 0) return Refuse(kQuantityLoopZero, error);
  if (FirstNot(a.Loop.Poles, Finite) >= 0) return Refuse(kQuantityLoopPole, error);
  if (FirstNot(a.ClosedPoles, Finite) >= 0) return Refuse(kQuantityClosedPole, error);
  // The zeros and poles found from a realisation that do not give its
  // response back to any measure are no open loop of it.
  if (!std::isfinite(a.LoopMismatch)) return Refuse(kQuantityMismatch, error);
  if (!CheckCharacteristicFinite(a.Characteristic, error)) return false;

  const FrequencyTable& f = a.Frequency;
  if (FirstNot(f.Omega, FiniteDouble) >= 0) return Refuse(kQuantityOmega, error);
  if (!CheckCurve(f.MagnitudeDb, f.Omega, FiniteDouble, kQuantityLach, kAtOmega, kRadPerSecond,
                  error) ||
      !CheckCurve(f.PhaseDeg, f.Omega, FiniteDouble, kQuantityLfch, kAtOmega, kRadPerSecond,
                  error) ||
      !CheckCurve(f.AsymptoteDb, f.Omega, FiniteDouble, kQuantityAsymptote, kAtOmega, kRadPerSecond,
                  error) ||
      !CheckCurve(f.Response, f.Omega, Finite, kQuantityAfch, kAtOmega, kRadPerSecond, error))
    return false;

  // A determinant beyond the range is given in decimal form; its sign is
  // known all the same.
  const HurwitzFigures& h = a.HurwitzCriterion;
  for (size_t k = 0; k < h.Determinants.size(); ++k)
    if (std::isnan(h.Determinants[k]) || (std::isinf(h.Determinants[k]) && k >= h.Decimal.size()))
      return Refuse("Δ" + std::to_string(k + 1), error);
  for (size_t r = 0; r < a.RouthTable.Rows.size(); ++r)
    if (FirstNot(a.RouthTable.Rows[r].Entries, FiniteDouble) >= 0)
      return Refuse(kQuantityRouth + std::to_string(r + 1), error);

  const MikhailovFigures& m = a.MikhailovCurve;
  if (!CheckCurve(m.Points, m.Frequencies, Finite, kQuantityMikhailov, kAtOmega, kRadPerSecond,
                  error))
    return false;

  const ClosedLoopResponse& c = a.Closed;
  return CheckCurve(c.Amplitude, c.Omega, FiniteDouble, kQuantityAmplitude, kAtOmega, kRadPerSecond,
                    error) &&
         CheckCurve(c.PhaseDeg, c.Omega, FiniteDouble, kQuantityClosedPhase, kAtOmega,
                    kRadPerSecond, error) &&
         CheckCurve(c.Transient, c.Time, FiniteDouble, kQuantityTransient, kAtTime, kSeconds,
                    error) &&
         CheckCurve(c.Weight, c.Time, FiniteDouble, kQuantityWeight, kAtTime, kSeconds, error);
}

}  // namespace engine
