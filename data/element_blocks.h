// The element blocks of the drive's model "ADD/TOR_STR.M" and the element
// parameters behind them. The workbench's translator writes each block from
// this table before every Start, and the calculation module, on the other
// side of the process boundary, sets the blocks of a study and names a
// parameter out of range by the same table, so the two cannot disagree.
//
// A factor (T p + 1) of a numerator gives the zero −1/T and multiplies the
// gain by T; a factor 1/(T p + 1) of a denominator gives the pole −1/T and
// divides the gain by T; a time constant of 0 gives nothing. So the block
// TF03 holds K3 (T1p+1)(T3p+1)(T5p+1)/((T2p+1)(T4p+1)(T6p+1)) as
//   zeros −1/T1 −1/T3 −1/T5, poles −1/T2 −1/T4 −1/T6,
//   gain K3·T1·T3·T5/T2/T4/T6.
#pragma once

#include "data/transfer_kt.h"

// The leading gain of the correcting links of the feedbacks is the literal 1.
constexpr int kElementGainOne = -1;

// The time constants (vector indices) of a block's factors.
struct ElementFactors {
  int Count;
  int Index[3];
};

struct ElementBlock {
  int Number;  // nn of the block's name TFnn
  int Gain;    // the index of the leading gain, or kElementGainOne
  ElementFactors Zeros;
  ElementFactors Poles;
};

constexpr ElementFactors kNoFactors = {0, {}};

// The element blocks. A block with no zero terms has no zeros section to fill
// (block 05 keeps its empty one), likewise for poles.
inline constexpr ElementBlock kElementBlocks[] = {
    {1, kt::K1, kNoFactors, kNoFactors},                                        // sensing element
    {2, kt::K2, kNoFactors, kNoFactors},                                        // amplifier
    {3, kt::K3, {3, {kt::T1, kt::T3, kt::T5}}, {3, {kt::T2, kt::T4, kt::T6}}},  // correcting link
    {4, kt::K4, kNoFactors, kNoFactors},                                        // power amplifier
    {5, kt::K5, kNoFactors, {1, {kt::T7}}},                                     // motor
    {6, kt::K6, kNoFactors, kNoFactors},                    // reduced moment of inertia
    {7, kt::K8, kNoFactors, kNoFactors},                    // gearbox
    {8, kt::F6, kNoFactors, kNoFactors},                    // friction
    {9, kt::K7, kNoFactors, kNoFactors},                    // back EMF
    {10, kt::K10, kNoFactors, kNoFactors},                  // accelerometer
    {11, kElementGainOne, {1, {kt::T10}}, {1, {kt::T11}}},  // acceleration feedback
    {12, kt::K9, kNoFactors, kNoFactors},                   // tachogenerator
    {13, kElementGainOne, {1, {kt::T8}}, {1, {kt::T9}}},    // velocity feedback
    {14, kt::K11, kNoFactors, kNoFactors},                  // main feedback
    {71, kt::K8, kNoFactors, kNoFactors},                   // gearbox, load torque
};

// The last block the translator fills: blocks after it in the model keep
// their values.
constexpr int kLastFilledBlock = 7;

// The block of the name TFnn by its number nn; nullptr for a number that is
// no element block's.
constexpr const ElementBlock* ElementBlockByNumber(int number) {
  for (const ElementBlock& b : kElementBlocks)
    if (b.Number == number) return &b;
  return nullptr;
}

// Whether the vector entry `index` enters the block (its gain or a factor).
constexpr bool ElementBlockUses(const ElementBlock& b, int index) {
  if (b.Gain == index) return true;
  for (int i = 0; i < b.Zeros.Count; ++i)
    if (b.Zeros.Index[i] == index) return true;
  for (int i = 0; i < b.Poles.Count; ++i)
    if (b.Poles.Index[i] == index) return true;
  return false;
}
