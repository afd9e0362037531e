// The interpreter on field texts of the kinds users type, and the number
// texts the rules write into the fields.
#include <benchmark/benchmark.h>

#include "rules/eval_expression.h"
#include "rules/number_text.h"

namespace {

void BM_EvalNumber(benchmark::State& state) {
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvalExpression("0.005000000000000000104", value));
  }
}
BENCHMARK(BM_EvalNumber);

void BM_EvalExpression(benchmark::State& state) {
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvalExpression("-(1+2)*1e-3/[4-2*-3]+2,5*(7-1)", value));
  }
}
BENCHMARK(BM_EvalExpression);

void BM_FormatNumber(benchmark::State& state) {
  double value = 6.283185307179586;
  for (auto _ : state) benchmark::DoNotOptimize(FormatNumber(value, 15));
}
BENCHMARK(BM_FormatNumber);

}  // namespace
