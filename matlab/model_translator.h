// The model translator: rewrites the bracketed gains, zeros and poles of the
// element blocks of "ADD/TOR_STR.M" from the element parameters of the
// working data file, leaving every other byte of the model as it is.
#pragma once

#include "platform/message_box.h"

// Translates the model; answers 0, or -1 after showing why it failed (the old
// model then stays in place).
int TranslateModel(platform::TWindow* owner);
