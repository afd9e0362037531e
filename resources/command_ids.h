// The command ids of menu 1 and the accelerator tables, shared by the menu
// resource and the main window's command table.
#pragma once

namespace cmd {

// Данные
constexpr int RESTORE_DATA = 101;
constexpr int LOAD_DATA = 102;
constexpr int SAVE_DATA = 103;
constexpr int SHOW_SCHEME = 11850;
constexpr int LEAVE_WITHOUT_SAVING = 11842;
constexpr int EXIT_AND_SAVE = 11852;
constexpr int NONLINEARITIES = 11866;  // the nonlinear elements of the drive
constexpr int EXPORT_MODEL = 11867;    // the model for Octave, MATLAB and Python
constexpr int OPEN_EXAMPLE = 11868;    // an example data file with its form
// Сигналы
constexpr int SIMULATION_PARAMETERS = 11856;
constexpr int OUTPUT_OPTIONS = 11851;
constexpr int CONTROL_SIGNAL = 201;
constexpr int DISTURBANCE_SIGNAL = 202;
// Работа
constexpr int START = 11843;
constexpr int ANALYSIS = 11860;     // the analysis of the loop
constexpr int ROOT_LOCUS = 11861;   // the root locus over a parameter
constexpr int SWEEP = 11862;        // a family of runs over a parameter
constexpr int SYNTHESIS = 11869;    // the synthesis of the series correcting link
constexpr int TUNING = 11870;       // live tuning of parameters
constexpr int REPORT = 11871;       // the lab report as a PDF
constexpr int FORM_SCHEME = 11844;  // 11844..11848 stand for the forms 1..5
constexpr int FORM_MATRICES = 11845;
constexpr int FORM_TRANSFER = 11846;
constexpr int FORM_LINKS = 11847;
constexpr int FORM_ZEROS_POLES = 11848;
// Помощь
constexpr int HELP_CONTENTS = 11853;
constexpr int HELP_ON_HELP = 11854;
constexpr int ABOUT = 11849;
constexpr int HELP_MAIN_WINDOW = 11880;  // F1: the help at the main window's page
// The scale of the drawn scheme (keys only).
constexpr int ZOOM_IN = 11863;
constexpr int ZOOM_OUT = 11864;
constexpr int ZOOM_RESET = 11865;
// F6 gives a command nothing handles.
constexpr int UNHANDLED_F6 = 11855;
// The actual-scheme window's keys: Esc closes it, Enter is ignored.
constexpr int SCHEME_WINDOW_CLOSE = 105;
constexpr int SCHEME_WINDOW_ENTER = 104;

}  // namespace cmd
