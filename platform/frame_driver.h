// Test support: drives a frame's menu and accelerators as the user would.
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

// What of a frame the driver reaches: the frame's own handling of a command,
// of an item's state and of an opening popup. Defined with the frame.
struct FrameDriver {
  static bool RunCommand(TFrameWindow& frame, int command);
  static TCommandEnabler CommandState(TFrameWindow& frame, int command);
  static void QueryPopup(TFrameWindow& frame, int popupIndex);
};

}  // namespace platform
