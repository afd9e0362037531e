// A hook for the end-to-end tests, out of the user's way: when the
// environment variable TORVIK_TEST_BOX_LOG names a file, every message box is
// appended to that file as one line instead of being shown,
//
//   <caption>\t<type, hexadecimal>\t<text, line ends written as \n>
//
// and answered at once: OK for an OK box, No for a Yes/No box. Without the
// variable nothing changes.
#pragma once

// Installs the hook if the variable is set; answers whether it did.
bool InstallTestBoxLog();
