// The texts of the module's model: the files it reads, the faults of the data
// file, of the model file and of the system built from them, the names of the
// forms of description.
#pragma once

#include <string>

namespace engine {

// Files of the program directory that the model is read from.
inline const std::string kDataFileName = "TORVIK.MAT";
inline const std::string kModelFileName = "ADD/TOR_STR.M";

// Faults of the data file.
inline const std::string kDataCannotOpen = "Не удаётся открыть файл данных ";
inline const std::string kDataBadSize = "Файл данных должен занимать 1727 байт, а занимает ";
inline const std::string kDataBytes = " байт";
inline const std::string kDataBadHeader =
    "Файл данных не является TORVIK-MAT-файлом: заголовок не описывает матрицу TransferKT 1 x 212";
inline const std::string kDataNotFinite = "Параметр не является конечным числом: индекс ";
// A finite value whose 15-digit text in the model file reads back as an
// infinity (a time constant of 1e-316 written as the pole −1/T, a gain of
// 1.7976931348623157e308 written as 1.79769313486232e+308).
inline const std::string kDataOutOfRange =
    "Параметр файла данных " + kDataFileName + " вне пределов, допустимых для модели: индекс ";
inline const std::string kDataOutOfRangeWhy =
    " (в модели " + kModelFileName + " это значение даёт бесконечность)";
// What the parameters of the vector are, by block, for the fault above: the
// first index of the block, its name, and whether the name takes the number
// of the entry within the block (the polynomials count their coefficients
// down from a15 and b15).
struct ParameterBlock {
  int First;
  const char* Name;
  bool Numbered;
};
inline const ParameterBlock kParameterBlocks[] = {
    {0, "коэффициент k", true},
    {11, "постоянная времени T", true},
    {22, "коэффициент трения f6", false},
    {23, "тип сигнала управления", false},
    {24, "параметры сигнала управления", false},
    {32, "тип возмущения", false},
    {33, "параметры возмущения", false},
    {41, "начало моделирования", false},
    {42, "конец моделирования", false},
    {43, "шаг времени", false},
    {44, "форма описания системы", false},
    {45, "метод интегрирования", false},
    {46, "", false},
    {47, "порядок системы", false},
    {48, "матрица A, элемент ", true},
    {63, "матрица B, элемент ", true},
    {78, "матрица B, второй столбец, элемент ", true},
    {93, "матрица C, элемент ", true},
    {108, "матрица D, элемент ", true},
    {110, "числитель передаточной функции, коэффициент a", true},
    {126, "знаменатель передаточной функции, коэффициент b", true},
    {142, "типовые звенья", false},
    {174, "коэффициент K нулей и полюсов", false},
    {175, "нуль M", true},
    {190, "полюс λ", true},
    {205, "", false},
    {206, "единица угла", false},
    {207, "начальные условия", false},
    {210, "статическая ошибка", false},
};

// Faults of the model file.
inline const std::string kModelCannotOpen = "Не удаётся открыть файл модели ";
inline const std::string kModelLine = ", строка ";
inline const std::string kModelExpected = ": ожидалось: ";

// Faults of the system.
inline const std::string kAlgebraicLoop = "Алгебраическая петля модели не имеет решения";
inline const std::string kNoCoordinateOutput = "Модель не имеет выхода с ролью 'coordinate'";
inline const std::string kNoMainLoop =
    "В модели нет главной обратной связи: нет сумматора, на который подан сигнал управления "
    "и вычитается один сигнал";
inline const std::string kImproper =
    "Передаточная функция не реализуема: степень числителя больше степени знаменателя";
// A block of the model with more zeros than poles.
inline const std::string kImproperBlock =
    "степень числителя передаточной функции звена больше степени знаменателя";
inline const std::string kImproperBlockNumerator = " (постоянные времени числителя: ";
inline const std::string kImproperBlockDenominator = "; знаменателя: ";
inline const std::string kImproperBlockTail = ", нулевая постоянная времени не даёт множителя)";
inline const std::string kImproperExcess =
    " более чем на 1: звено дифференцировало бы сигнал дважды и более, модель не реализуема";
inline const std::string kImproperInput =
    ", а на его вход непосредственно, без инерционных звеньев, действует сигнал управления, "
    "момент нагрузки или другое такое звено: звено дифференцировало бы входной сигнал системы, "
    "модель не реализуема";
inline const std::string kZeroDenominator = "Знаменатель передаточной функции равен нулю";
// Typical links: the degree of astatism L puts |L| integrators (or, for
// L < 0, differentiators) into the chain.
constexpr int kMaxAstatism = 64;
inline const std::string kAstatismTooHigh =
    "Порядок астатизма L в форме звеньев слишком велик: допускается |L| не более 64";
inline const std::string kFeedbackSingular =
    "Замкнутая система не имеет решения: 1 + D = 0 (алгебраическая петля без решения)";
inline const std::string kBadOrder = "Порядок системы должен быть от 2 до 15";
inline const std::string kBadForm = "Неизвестная форма описания системы";
inline const std::string kPolesFailed = "Не удалось найти полюса замкнутой системы: ";
inline const std::string kRootsFailed =
    "Не удалось найти нули и полюсы передаточной функции по её коэффициентам: ";
inline const std::string kMinimalFailed = "Не удалось найти минимальную реализацию системы: ";

// Why a dense decomposition gave no answer.
inline const std::string kDenseNotFinite = "матрица содержит не конечные числа";
inline const std::string kEigenNoConvergence = "вычисление собственных значений не сошлось";
inline const std::string kPencilNoConvergence =
    "вычисление обобщённых собственных значений не сошлось";
inline const std::string kSvdNoConvergence = "сингулярное разложение не сошлось";
inline const std::string kCompanionDegree =
    "многочлен для сопровождающей матрицы должен иметь степень не ниже 2";

// Names of the forms of description.
inline const std::string kFormNames[6] = {"",
                                          "структурная схема",
                                          "матрицы состояния",
                                          "передаточная функция",
                                          "типовые звенья",
                                          "нули и полюсы"};

// What the model reader expected where it found something else.
inline const std::string kExpectStatement =
    "оператор model, input, output, junction, integrator или block";
inline const std::string kExpectOpen = "'('";
inline const std::string kExpectString = "аргумент в апострофах";
inline const std::string kExpectCommaOrClose = "',' или ')'";
inline const std::string kExpectSemicolon = "';' в конце оператора";
inline const std::string kExpectLineEnd = "конец строки или комментарий после ';'";
inline const std::string kExpectArgCount = "другое число аргументов: ";
inline const std::string kExpectSignalName = "имя сигнала из букв, цифр и '_'";
inline const std::string kExpectRole = "роль 'control' или 'disturbance'";
inline const std::string kExpectOutputRole = "роль 'coordinate'";
inline const std::string kExpectTerms = "сумма сигналов вида '+a -b'";
inline const std::string kExpectSection = "раздел ";
inline const std::string kExpectVector = "вектор в квадратных скобках";
inline const std::string kExpectNumber = "число или выражение из чисел и + - * /";
// The translator writes a parameter that is not a number as "nan" or "inf":
// the data, not the model, are at fault.
inline const std::string kExpectFiniteValue =
    "конечное число (параметр элемента в TORVIK.MAT не является числом)";
inline const std::string kExpectOneGain = "ровно один коэффициент усиления";
inline const std::string kExpectProper = "нулей не более чем на один больше, чем полюсов";
inline const std::string kExpectModelFirst = "оператор model первым";
inline const std::string kExpectOneSource = "единственный источник сигнала ";
inline const std::string kExpectSource = "источник сигнала ";
inline const std::string kExpectCoordinate = "выход с ролью 'coordinate'";
inline const std::string kExpectUniqueRole = "не более одного входа с ролью ";
inline const std::string kExpectNonZeroDivisor = "ненулевой делитель";

}  // namespace engine
