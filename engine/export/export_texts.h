// The texts of the model export: the files' names, the comments the
// scripts carry, and the faults.
#pragma once

#include <string>

namespace engine {

// Holds the file names and the Russian wording from which the model export builds its scripts,
// messages and summary. The strings are inline constants, so several source files can include them
// and share the same objects. Some texts end in a space because the caller joins a path, a reason
// or a form's name directly to them. The longer descriptions become script comments and quote
// variable names that the export code spells separately, so renaming a variable means changing
// both places.
inline const std::string kModelScriptName = "torvik_model.m";
inline const std::string kModelMatName = "torvik_model.mat";
inline const std::string kModelPythonName = "torvik_model.py";
inline const std::string kModelJsonName = "torvik_model.json";

// The command line's usage and its faults.
inline const std::string kExportUsage = "--export КАТАЛОГ";
// Used when the argument list is empty; an argument that is itself an empty string gets the next
// text instead.
inline const std::string kExportNoFolder =
    "Не указан каталог для экспорта модели: ожидается --export КАТАЛОГ";
inline const std::string kExportNotFolder = "Экспорт модели: не каталог (или нет доступа): ";
inline const std::string kExportMatFailed = "Экспорт модели: matio не записал файл ";
// Followed either by the loader's own reason or by the name of the library function that was not
// found.
inline const std::string kExportNoMatio = "Экспорт модели: не загружается библиотека matio: ";
inline const std::string kExportWritten = "Модель записана в каталог ";
inline const std::string kExportWrittenFiles = "Файлы: ";

// The scripts' comments (Octave's % and Python's # put before each line).
inline const std::string kExportHeading = "TORVIK («Кварнис»): модель следящего привода";
inline const std::string kExportFormLine = "Форма описания: ";
// Stays a single line: the comment mark is put once before each whole string, so a line break
// inside it would leave the rest as script code.
inline const std::string kExportUnits =
    "Единицы: угол управления и координата (угол выходного вала) в радианах, момент нагрузки в "
    "Н·м, время в секундах.";
inline const std::string kExportMinimal =
    "Каждая система минимальная и сбалансированная, как её считает модуль расчёта; числа "
    "записаны так, что читаются до последнего бита.";
inline const std::string kExportNonlinear =
    "Нелинейные элементы (файл .NL) в модель не входят: это линейная часть привода, какой она "
    "стала бы с каждым элементом, заменённым линейным.";
inline const std::string kExportClosedHeading =
    "Замкнутая система (её моделирует «Старт»): x' = A x + B u, y = C x + D u.";
inline const std::string kExportClosedInputsTorque =
    "Входы u: 1 - управление, рад; 2 - момент нагрузки, Н·м. Выход y: координата, рад.";
inline const std::string kExportClosedInputsControl =
    "Вход u: управление, рад (в этой форме описания нет входа момента нагрузки). Выход y: "
    "координата, рад.";
// The suffix _closed here matches the one passed when the closed loop's variables are named; the
// open loop's num, den, z, p and k carry none.
inline const std::string kExportClosedRoots =
    "Её передаточная функция от управления к координате: num_closed/den_closed = "
    "k_closed*prod(s - z_closed)/prod(s - p_closed); p_closed - полюса замкнутой системы, как их "
    "даёт отчёт.";
inline const std::string kExportOpenSchemeHeading =
    "Разомкнутый контур, как его разрывает анализ: главная обратная связь разорвана у "
    "сравнивающего элемента, W(s) = K11*theta(s)/e1(s), внутренние контуры замкнуты; вход - "
    "ошибка e1, рад.";
inline const std::string kExportOpenFormHeading =
    "Разомкнутый контур W(s), как он введён (его замыкает единичная отрицательная обратная "
    "связь); вход - ошибка, рад, выход - координата, рад.";
inline const std::string kExportOpenRoots =
    "W(s) = num/den = k*prod(s - z)/prod(s - p): z - нули, p - полюса, k - коэффициент; A_open, "
    "B_open, C_open, D_open - его реализация.";
// Added after the open loop's usual comment; the numbers that follow it are then num = 0 and den =
// 1.
inline const std::string kExportNoMainLoop =
    "Главной обратной связи нет (K11 = 0): разомкнутый контур тождественно равен нулю.";
inline const std::string kExportForwardHeading =
    "Прямой путь: от ошибки e1 к координате theta, рад/рад, внутренние контуры замкнуты.";
inline const std::string kExportForwardSameAsOpen =
    "Прямой путь: от ошибки к координате; в этой форме описания он совпадает с разомкнутым "
    "контуром W(s).";
inline const std::string kExportForwardRoots =
    "num_forward/den_forward = k_forward*prod(s - z_forward)/prod(s - p_forward).";
inline const std::string kExportSystems =
    "Системы: sys_closed - замкнутая, sys_open - разомкнутый контур, sys_forward - прямой путь.";
// Placed between single quotes in the script's disp call, so an apostrophe in this text would end
// the Octave string early.
inline const std::string kExportNoControlPackage =
    "Нет функций ss и tf (в Octave - пакета control): числа модели заданы, системы не построены.";
inline const std::string kExportPythonControl =
    "Если импортируется пакет control, те же системы и в нём: ctl_closed, ctl_open, ctl_forward.";

}  // namespace engine
