// The texts of the analyses kept for laying over a later one.
#pragma once

#include <string>

namespace engine {

inline const std::string kAnalysesFolder = "ANALYSES";
inline const std::string kAnalysisEntry = "анализ ";
inline const std::string kAnalysisNotKept =
    "Анализ не сохранён для сравнения: не удаётся записать ";
inline const std::string kAnalysisDamaged = "Повреждённый файл сохранённого анализа пропущен: ";
inline const std::string kAnalysesPanelTitle = "Прежние анализы (отметьте, чтобы наложить):";
inline const std::string kAnalysesEmpty = "Прежних анализов нет";

}  // namespace engine
