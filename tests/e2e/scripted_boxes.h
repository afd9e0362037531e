// The scripted workbench of the end-to-end tests: its message boxes are not
// shown but appended to a log, one line each,
//
//     <caption>\t<type, hexadecimal>\t<text, line ends written as \n>
//
// and answered at once: OK for an OK box; a Yes/No box takes the next letter
// of the answers ("Y" Yes, anything else No), and No once they have run out.
// SIGTERM asks the main frame to close, as its close box would, so a test
// reaches the exit question from outside the process.
#pragma once

#include <string>

namespace platform {
class TFrameWindow;
}

// Installs the log and the answers for the run of `frame`, which exists but
// is not created yet.
void InstallScriptedBoxes(platform::TFrameWindow* frame, const std::string& logPath,
                          const std::string& answers);
