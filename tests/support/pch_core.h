// The headers nearly every toolkit-free test includes, compiled once for all
// of them: the test framework, the standard library's containers and
// streams, and Eigen's dense matrices.
#pragma once

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
