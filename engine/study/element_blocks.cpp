/*
 * Refills a model's element blocks from the parameter vector, finding each block by name in the
 * shared table and turning its time constants into roots and gain.
 */
#include "engine/study/element_blocks.h"

#include <string>

namespace engine {

namespace {

void Fill(const ElementBlock& b, const TransferKT& v, ModelStatement& s) {
  auto value = [&](int i) { return As15Digits(v[static_cast<size_t>(i)]); };
  s.Zeros.clear();
  s.Poles.clear();
  double gain = b.Gain == kElementGainOne ? 1.0 : value(b.Gain);
  for (int i = 0; i < b.Zeros.Count; ++i) {
    double T = value(b.Zeros.Index[i]);
    // A zero T makes its factor T s + 1 equal to 1: it gives no root, and the gain loops skip it
    // too.
    if (T == 0.0) continue;
    s.Zeros.push_back(-1.0 / T);
  }
  for (int i = 0; i < b.Poles.Count; ++i) {
    double T = value(b.Poles.Index[i]);
    if (T == 0.0) continue;
    s.Poles.push_back(-1.0 / T);
  }
  // T s + 1 = T (s + 1/T), so T moves into the gain: T = 0.5 among the zeros gives root -2 and
  // halves the gain.
  for (int i = 0; i < b.Zeros.Count; ++i)
    if (double T = value(b.Zeros.Index[i]); T != 0.0) gain *= T;
  for (int i = 0; i < b.Poles.Count; ++i)
    if (double T = value(b.Poles.Index[i]); T != 0.0) gain /= T;
  s.Gain = gain;
}

}  // namespace

void SetElementBlocks(const TransferKT& v, Model& model, int parameter) {
  for (ModelStatement& s : model.Statements) {
    if (s.Type != ModelStatement::Block) continue;
    const ElementBlock* b = FindElementBlock(s.Name);
    if (b == nullptr) continue;
    if (parameter < 0 || ElementBlockUses(*b, parameter)) Fill(*b, v, s);
    if (b->Number == kLastFilledBlock) break;
  }
}

}  // namespace engine
