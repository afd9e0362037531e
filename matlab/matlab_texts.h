// The texts and file names of the calculation hand-off: the model translator,
// the start-up step and the Start command.
#pragma once

#include <array>
#include <string>

namespace matlab_texts {

// Files, by bare name in the current directory.
inline const std::string kWorkingFile = "TORVIK.MAT";
inline const std::string kModelFile = "ADD/TOR_STR.M";
inline const std::string kNewModelFile = "ADD/TOR_STRN.M";
inline const std::string kLauncher = "int2147.com";
inline const std::string kLauncherArgument = "*";
inline const std::string kStartupScript = "matlabrc.m";
inline const std::string kCalculationModule = "matlab-s.exe";
inline const std::string kFlagFile = "START.FLG";

// In the main window's status line while it waits for the module: Start's
// notice, and those of the tasks that the module's first argument names,
// each naming the window that ends the wait.
inline const std::string kModuleRunning =
    "Идёт расчёт — закройте окно результатов, чтобы продолжить";
struct ModuleTaskNotice {
  const char* Argument;
  std::string Notice;
};
// The module's task of live tuning.
inline const std::string kTuneArgument = "--tune";
inline const std::array<ModuleTaskNotice, 7> kModuleTaskNotices = {{
    {"--analysis", "Идёт расчёт — закройте окно анализа системы, чтобы продолжить"},
    {"--locus", "Идёт расчёт — закройте окно корневого годографа, чтобы продолжить"},
    {"--sweep", "Идёт расчёт — закройте окно серии расчётов, чтобы продолжить"},
    {"--synthesis", "Идёт расчёт — закройте окно синтеза корректирующего звена, чтобы продолжить"},
    {"--tune", "Идёт подбор параметров — закройте окно подбора, чтобы продолжить"},
    {"--export", "Идёт экспорт модели — закройте сообщение модуля расчёта, чтобы продолжить"},
    {"--report", "Идёт подготовка отчёта — закройте окно отчёта, чтобы продолжить"},
}};

// The model translator.
inline const std::string kCaptionTranslator = "TORVIK - SIMULINK Translator";
// Indexed by the translation code 1..8; entry 0 is never shown.
inline const std::array<std::string, 9> kTranslationFaults = {
    "",
    "Нечетное количество TF",
    "Лажовый номер TF",
    "Не найдена секция GAIN",
    "Не найдена секция ZEROS",
    "Не найдена секция POLES",
    "Закрывашка не на месте ']'",
    "Не удается открыть ресурс ",
    "Возникли непонятные проблемы с TORVIK.MAT",
};
// Followed by the line of the last number mark, the last block number and
// the model's name.
inline const std::string kTranslationPositionLine = ".\nОшибка в строке ";
inline const std::string kTranslationPositionBlock = ", блок ";
inline const std::string kTranslationPositionFunction = " в функции ";
// The new model could not be written whole, or could not take the old one's
// place; the old model is then left as it was.
inline const std::string kNewModelNotWritten = "Не удается записать новую модель ";
inline const std::string kModelNotReplaced = "Не удается заменить модель ";
inline const std::string kOldModelKept = ".\nМодель осталась прежней.";

// The start-up step.
inline const std::string kCaptionSpawn = "Spawn start error";
inline const std::string kLauncherFailed =
    "Генерально-капитальный супер-файл INT2147.COM запускаться не хочет по причине ";
// Indexed 0..9 by the launcher's reason; entry 0 is never selected.
inline const std::array<std::string, 10> kLauncherReasons = {
    "",
    "ошибки открытия файла MATLABRC.M (1)",
    "инвалидного пути (2)",
    "беды с запуском (3)",
    "E2BIG",
    "EINVAL",
    "ENOENT",
    "ENOEXEC",
    "ENOMEM",
    "НЕ ПОНЯТНОЙ! CALL TO MASTER VARUG",
};
// What the launcher left in "matlabrc.m" is unusable, or the file cannot be
// rewritten. The program goes on; the start-up script stays as it was, or as
// far as it was written.
inline const std::string kCaptionWarning = "Предупреждение";
inline const std::string kStartupScriptUnopened = "Не удается открыть файл matlabrc.m.";
inline const std::string kStartupScriptTooLarge =
    "Файл matlabrc.m слишком велик для сценария запуска (больше 64 КБ).";
inline const std::string kStartupPathMissing =
    "Супер-файл INT2147.COM не оставил в начале файла matlabrc.m путь к каталогу программы, "
    "завершённый нулевым байтом.";
inline const std::string kStartupScriptKept = "\nФайл matlabrc.m оставлен без изменений.";
inline const std::string kStartupScriptUnwritten =
    "Не удается переписать файл matlabrc.m: он записан не полностью.";

// The segments of the rewritten start-up script, between the three copies of
// the program directory's path.
inline const std::string kStartupSegment0 = "pause (2)\nclear all\nmatlabpath([...\n'";
inline const std::string kStartupSegment1 = ";',...\n'";
inline const std::string kStartupSegment2 = "\\toolbox;',...\n'";
inline const std::string kStartupSegment3 = "\\add;',...\n]);\nload torvik\ntor_mat\nexit\n";

// The Start command.
inline const std::string kCannotStart = "Невозможно стартовать по причине ";
// Indexed 0..4 by the start reason.
inline const std::array<std::string, 5> kStartReasons = {
    "E2BIG", "EINVAL", "ENOENT", "ENOEXEC", "ENOMEM",
};
inline const std::string kCaptionCrash = "Mervak's error";
inline const std::string kCalculationCrashed =
    "Работа расчётного модуля завершена аварийно!\n\nСохраните текущие данные в отдельном файле "
    "и обратитесь с этой ботвой к разработчикам";

}  // namespace matlab_texts
