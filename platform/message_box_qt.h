// Message boxes on the screen: the handler of message_box.h that the running
// program installs. A box is a QMessageBox owned by the native widget of the
// nearest window (the owner or one of its parents) that has one, modal for the
// whole application and centred over its owner (on the screen without one).
#pragma once

#include <memory>
#include <string>

class QMessageBox;

namespace platform {

class TWindow;

// Makes every TWindow::MessageBox show on the screen.
void InstallScreenMessageBoxes();

// The box for one call, built but not shown, and the answer of the button the
// user pressed in it (IDOK, IDYES or IDNO).
std::unique_ptr<QMessageBox> MakeScreenMessageBox(TWindow* owner, const std::string& text,
                                                  const std::string& caption, unsigned type);
int AnswerOf(const QMessageBox& box);

}  // namespace platform
