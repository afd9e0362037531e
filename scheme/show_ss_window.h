// TShowSS_Window: the modeless actual-scheme window ("Структурная схема в
// натуре"): the scheme compiled for the current parameters, the list of
// their values and the signal types, on a tinted ground, with the marks of
// the nonlinear elements. Esc closes it; a right click on an element opens
// the dialog of the nonlinear elements at it.
#pragma once

#include "data/ss_data_disk.h"
#include "platform/frame_window.h"
#include "scheme/str_shema_form.h"

class TShowSS_Window : public platform::TFrameWindow {
 public:
  // A child of `parent` (the main window's client), with its creation
  // attributes set; Create() shows it.
  TShowSS_Window(platform::TFrameWindow* parent, StrShemaForm& scheme, SS_DATA_DISK& working);

  void Paint(platform::TDC& dc) override;
  bool EvCommand(int id) override;
  void EvRButtonDown(platform::TPoint point) override;

 private:
  StrShemaForm& scheme_;
  SS_DATA_DISK& working_;
};
