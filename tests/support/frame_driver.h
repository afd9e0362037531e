// Drives a frame's menu and accelerators as the user would, for the tests.
//
//   platform::OpenPopup(frame, 2);              // every item of popup 2 asked
//   EXPECT_TRUE(platform::QueryCommand(frame, 11844).Checked);
//   platform::SendCommand(frame, 11844);        // a pick of that item
#pragma once

#include "platform/frame_window.h"

namespace platform {

// Runs `command` on the frame as a menu pick or accelerator would (the
// enabling query first; a disabled command does nothing). Answers whether the
// command ran.
bool SendCommand(TFrameWindow& frame, int command);
// The state of a menu item as an opening popup would ask it.
TCommandEnabler QueryCommand(TFrameWindow& frame, int command);
// Opens a popup of the frame's menu as the user would (every item queried).
void OpenPopup(TFrameWindow& frame, int popupIndex);

}  // namespace platform
