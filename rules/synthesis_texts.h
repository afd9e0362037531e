// The texts of the synthesis dialog's rules (UTF-8).
#pragma once

#include <string>

namespace synthesis_texts {

inline const std::string kOvershootRange =
    "Перерегулирование σ должно быть больше 0 и не больше 100 %";
inline const std::string kSettlingPositive = "Время регулирования tп должно быть больше нуля";
inline const std::string kQualityPositive = "Добротность Kv должна быть больше нуля";
inline const std::string kErrorPositive =
    "Допустимая ошибка при текущем управляющем сигнале должна быть больше нуля";
inline const std::string kTimesOrder =
    "Наименьшая постоянная времени должна быть больше нуля и меньше наибольшей";
inline const std::string kMainLoopOpen =
    "Главная обратная связь разомкнута (K11 = 0): корректировать нечего. Задайте K11 в окне "
    "«Главная ООС»";

// The unit of the allowed error beside its field, by the code of index 211.
inline const std::string kUnitPercent = "%";
inline const std::string kUnitRadians = "рад";
inline const std::string kUnitDegrees = "град";

}  // namespace synthesis_texts
