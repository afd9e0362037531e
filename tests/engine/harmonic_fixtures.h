// The loops the harmonic linearisation's tests share: the transfer-function
// form with a given open loop, an element in its error channel, the relay
// loop ±c before K/(s(Ts + 1)²), and the shipped drive with its main
// feedback closed and two elements on it.
#pragma once

#include <vector>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"

namespace engine {

// The transfer-function form with the open loop num/den, each highest
// coefficient first, and zero initial conditions.
inline TransferKT TransferData(const std::vector<double>& num, const std::vector<double>& den) {
  TransferKT v = DefaultTransferKT();
  for (int i = 0; i < kt::POLYNOMIAL_SIZE; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  for (size_t i = 0; i < num.size(); ++i)
    v[kt::NUMERATOR + kt::POLYNOMIAL_SIZE - num.size() + i] = num[i];
  for (size_t i = 0; i < den.size(); ++i)
    v[kt::DENOMINATOR + kt::POLYNOMIAL_SIZE - den.size() + i] = den[i];
  v[kt::SPEC_FORM] = SF_TRANSFER;
  v[kt::METHOD] = METHOD_RK45;
  for (int k : {kt::INITIAL_COORDINATE, kt::INITIAL_VELOCITY, kt::INITIAL_ACCELERATION}) v[k] = 0;
  return v;
}

inline NonlinearTable InErrorChannel(int type, double p1, double p2 = 0) {
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = type;
  table.Rows[nl::ERROR_CHANNEL].P[0] = p1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = p2;
  return table;
}

// The ideal relay ±c in the error channel of K/(s(Ts + 1)²).
constexpr double kRelayK = 10, kRelayT = 0.1, kRelayC = 1.5;
inline TransferKT RelayLoop() {
  return TransferData({kRelayK}, {kRelayT * kRelayT, 2 * kRelayT, 1, 0});
}
inline NonlinearTable Relay() { return InErrorChannel(nl::IDEAL_RELAY, kRelayC); }

// The shipped drive's data with K11 = 1, and a saturation of the power
// amplifier with the gearbox's backlash.
inline TransferKT SchemeData() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_SCHEME;
  v[kt::K11] = 1;
  return v;
}
inline NonlinearTable SaturationAndBacklash() {
  NonlinearTable table;
  table.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {110, -110, 0, 0}};
  table.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.01, 0, 0, 0}};
  return table;
}

}  // namespace engine
