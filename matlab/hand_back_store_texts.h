// The texts of the hand-back's store (UTF-8): what the workbench says when
// the values the calculation module proposed cannot be stored.
#pragma once

#include <string>

namespace hand_back_store_texts {

inline const std::string kCaptionHandBack = "Ошибка при вводе данных";
// Followed by the reader's fault ("строка 2: …").
inline const std::string kHandBackUnread =
    "Файл HANDBACK.TXT с предложенными расчётным модулем значениями не прочитан: ";
// Followed by "k3 = 0.95" (the parameters the rules refused, by ", ").
inline const std::string kHandBackRefused =
    "Значения, предложенные расчётным модулем, не сохранены: правила элементов не приняли ";
inline const std::string kHandBackNoElementBefore =
    "Значения, предложенные расчётным модулем, не сохранены: параметр «";
inline const std::string kHandBackNoElementAfter = "» не задаётся в окне элемента схемы";
inline const std::string kHandBackRefusedForm =
    "Значения, предложенные расчётным модулем, не сохранены: правила формы описания не приняли ";
inline const std::string kHandBackNoFieldAfter = "» не задаётся в окне формы описания";
inline const std::string kHandBackKept = ".\nДанные остались прежними.";
// Followed by the reason ("RUNS/000013: …"), on the error stream.
inline const std::string kHistoryNotKept =
    "Значения сохранены, но их запуск не внесён в историю запусков: ";

}  // namespace hand_back_store_texts
