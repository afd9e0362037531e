// Hooks for the end-to-end tests, out of the user's way: nothing changes
// unless the environment variable TORVIK_TEST_BOX_LOG names a file. Then
//
// - every message box is appended to that file as one line instead of being
//   shown,
//
//     <caption>\t<type, hexadecimal>\t<text, line ends written as \n>
//
//   and answered at once: OK for an OK box; a Yes/No box takes the next
//   letter of TORVIK_TEST_ANSWERS ("Y" Yes, anything else No), and No once
//   the letters have run out;
// - SIGTERM asks the main frame to close, as its close box would, so a test
//   reaches the exit question from outside the process.
#pragma once

namespace platform {
class TFrameWindow;
}

// Installs the hooks if the variable is set; answers whether it did. Called
// once the application runs and the main frame exists, before it is created.
bool InstallTestHooks(platform::TFrameWindow* frame);
