// The texts of the nonlinear simulation: the places of the elements, the
// faults of the nonlinear model, the report's lines on the elements.
#pragma once

#include <string>
#include <vector>

#include "data/nonlinear_table.h"

namespace engine {

// The places as the report names them (rows of the companion file).
inline const std::string kPlaceNames[nl::kPlaces] = {
    "выход чувствительного элемента (1)",
    "выход электронного усилителя (2)",
    "выход последовательного корректирующего звена (3)",
    "выход усилителя мощности (4)",
    "момент двигателя (5)",
    "редуктор (7)",
    "элемент трения (8)",
    "канал ошибки",
};

// LinSim is exact for a linear system only.
inline const std::string kLinSimNotForNonlinear =
    "Метод \"LinSim\" применим только к линейной системе, а в приводе есть нелинейные элементы";

// The refusal of LinSim for a nonlinear drive: its lines, then the elements
// ("насыщение: выход усилителя мощности (4)"), then the methods that apply.
inline const std::string kLinSimRefusalTitle =
    "Расчёт не выполнен: метод \"LinSim\" точен только для линейной системы";
inline const std::string kLinSimRefusalElements = "Нелинейные элементы привода: ";
inline const std::string kLinSimRefusalMethods =
    "Применимы методы Адамса, Эйлера, Гира, Рунге-Кутта 2-3 и Рунге-Кутта 4-5 (Эйлер "
    "переключения не локализует)";
inline const std::string kLinSimRefusalWhere = "Выберите метод в окне «Параметры моделирования»";

// Faults of the nonlinear model.
inline const std::string kNoPlaceBlock = "В модели нет блока ";
inline const std::string kNoPlaceBlockWhy = ", на котором стоит нелинейность: ";
inline const std::string kNonlinearLoop =
    "Нелинейные элементы замкнуты в контур без инерции (выход одного проходит на его же вход без "
    "динамики): такой контур не решается";

}  // namespace engine

namespace engine {

// The tasks that act on the linear drive say so where elements are on, in
// their reports and their windows' titles.
inline const std::string kLinearPartNote =
    "Нелинейные элементы не учтены, расчёт для линейной части привода: ";
inline const std::string kLinearPartTitle = " — линейная часть (без нелинейных элементов)";

// RESULT.CSV's columns of an element, by its row of the companion file:
// its input and its output.
inline const std::string kCsvNonlinearColumns = ",nl%d_in,nl%d_out";

// The report's section on the elements.
inline const std::string kReportNonlinear = "Нелинейные элементы:";
inline const std::string kReportLocated =
    "  переключения (вход в насыщение и выход из него, срабатывания реле, выбор и замыкание "
    "зазора, остановка и трогание вала) найдены решателем по нулям функций переключения и "
    "начинают новый шаг";
inline const std::string kReportSteppedOver = "  метод Эйлера переключения не локализует: ";
inline const std::string kReportSteppedOverWhy =
    " переключений пройдены шагом сетки (момент переключения известен лишь с точностью до шага)";
inline const std::string kReportShare = " % времени";
inline const std::string kReportSwitchings = "; переключений: ";
inline const std::string kReportChattering =
    "; переключения следовали чаще, чем их можно различить (дребезг), и с t = ";
inline const std::string kReportChatteringAveraged =
    " с реле в скользящем режиме: его выход - эквивалентный, удерживающий вход на уровне "
    "переключения";
inline const std::string kReportChatteringUnlocated =
    " с выход реле берётся по знаку входа в каждой точке расчёта";
inline const std::string kReportNotApplied = "Не применяются в этой форме описания: ";
inline const std::string kReportNonlinearOrder = "Порядок линейной части: ";
inline const std::string kReportNonlinearPoles =
    "Полюса линейной системы (нелинейные элементы заменены их линейными звеньями):";
inline const std::string kReportNonlinearVerdict =
    "  (устойчивость нелинейной системы по ним не определяется)";
inline const std::string kReportCycle = "Автоколебания координаты: амплитуда ";
inline const std::string kReportCycleInput = "  на входе элемента ";
inline const std::string kReportCycleAmplitude = ": амплитуда ";
inline const std::string kReportCyclePeriod = ", период ";
inline const std::string kReportCycleMean = ", около ";
inline const std::string kReportCycleOver = " (по последним ";
inline const std::string kReportCycleOverPeriods = " периодам, от ";
inline const std::string kReportCycleTo = " до ";
inline const std::string kReportNoCycleFinal =
    "Установившегося значения нет: координата совершает автоколебания";
inline const std::string kReportNotSettledFinal =
    "Установившегося значения нет: к концу расчёта координата не установилась (увеличьте время "
    "расчёта)";

// The kinds of working each type counts, after its linear working.
inline const std::vector<std::string> kActivityNames[nl::kTypes] = {
    {},
    {"в насыщении"},
    {"в зоне нечувствительности"},
    {"в зоне нечувствительности", "в насыщении"},
    {"в скользящем режиме"},
    {"в зоне нечувствительности", "в скользящем режиме"},
    {},
    {"в зазоре"},
    {"вал стоит (трение покоя)"},
};

}  // namespace engine

namespace engine {

// The parameters' symbols, p1 and p2, as the report writes them.
inline const char* const kParameterSymbols[nl::kTypes][2] = {
    {"", ""},   {"b₊", "b₋"}, {"a", ""}, {"a", "b"},   {"c", ""},
    {"a", "c"}, {"h", "c"},   {"b", ""}, {"Mc", "Ms"},
};

}  // namespace engine
