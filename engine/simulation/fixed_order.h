// The small orders whose loops over the state are fixed at compile time, so
// that they unroll: for the drive's few states the loops' set-up would cost
// as much as their arithmetic.
#pragma once

#include <Eigen/Core>

namespace engine {

constexpr int kMaxFixedOrder = 8;

// f.template operator()<N>() with N = n for 1 ≤ n ≤ kMaxFixedOrder, N = 0
// (any order) otherwise; answers what f answers.
template <typename F>
decltype(auto) WithFixedOrder(Eigen::Index n, F&& f) {
  switch (n) {
    case 1:
      return f.template operator()<1>();
    case 2:
      return f.template operator()<2>();
    case 3:
      return f.template operator()<3>();
    case 4:
      return f.template operator()<4>();
    case 5:
      return f.template operator()<5>();
    case 6:
      return f.template operator()<6>();
    case 7:
      return f.template operator()<7>();
    case 8:
      return f.template operator()<8>();
    default:
      return f.template operator()<0>();
  }
}

}  // namespace engine
