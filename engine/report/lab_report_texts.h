// The texts of the lab report (REPORT.PDF), its plots and its pictures.
#pragma once

#include <string>

namespace engine {

// A picture that Cairo could not draw.
inline const std::string kPaintFailed = "Не удаётся нарисовать рисунок";

}  // namespace engine
