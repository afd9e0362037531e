/*
 * Holds the single handler slot that message boxes go through; installing a handler swaps it and
 * hands back the old one.
 */
#include "platform/message_box.h"

#include <utility>

namespace platform {
namespace {

// Created on first use, so installation works even during static initialisation.
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

int TWindow::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  if (Handler()) return Handler()(this, text, caption, type);
  return (type & MB_BUTTONMASK) == MB_YESNO ? IDNO : IDOK;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace platform
