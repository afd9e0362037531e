// The start-up step of the calculation hand-off: runs the launcher
// "int2147.com *" and rewrites the start-up script "matlabrc.m". A launcher
// that fails is reported and ends the program.
#pragma once

#include "platform/message_box.h"

void MatlabStartup(platform::TWindow* owner);
