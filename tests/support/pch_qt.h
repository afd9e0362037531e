// The headers of the tests of windows and dialogs, compiled once for all of
// them: the toolkit-free set and the toolkit's widgets. (The toolkit's test
// helpers are not among them: they carry the folder of each test.)
#pragma once

#include <QtWidgets>

#include "tests/support/pch_core.h"
