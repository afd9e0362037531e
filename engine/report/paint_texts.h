// The texts of the painter: the faults of a picture it cannot draw.
#pragma once

#include <string>

namespace engine {

// A picture that Cairo could not draw.
inline const std::string kPaintFailed = "Не удаётся нарисовать рисунок";

}  // namespace engine
