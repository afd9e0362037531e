/*
 * Runs a modal dialog from its template: Execute builds the widgets, fills them from the transfer
 * buffer, waits for an answer and tears the widgets down. CloseWindow copies the controls back to
 * the buffer on IDOK and stores the result that Execute returns. The order of controls_ fixes
 * where each control's data lies in the record, in both directions.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <cstdio>
#include <utility>

#include "platform/dialog_builder.h"
#include "platform/resource.h"

namespace platform {
namespace {

// One driver serves all dialogs. As a function-local static it is constructed on first use,
// whatever the order of static initialisation.
TDialog::Driver& CurrentDriver() {
  static TDialog::Driver driver;
  return driver;
}

}  // namespace

// --- Dialog ------------------------------------------------------------------

TDialog::TDialog(TWindow* parent, int resId)
    : TWindow(parent), ResId(resId), impl_(std::make_unique<Impl>()) {}

TDialog::~TDialog() {
  if (impl_->Window) DialogBuilder::TearDown(*this);
  // The dialog owns its controls. The list is emptied and each back pointer cleared before the
  // delete, so a control being destroyed no longer refers to this dialog.
  std::vector<TControl*> controls = std::move(controls_);
  controls_.clear();
  for (TControl* control : controls) {
    control->Dialog = nullptr;
    delete control;
  }
}

int TDialog::Execute() {
  const DialogTemplate* t = FindDialog(ResId);
  // The Running test refuses a second Execute on the same object while the first is still waiting.
  if (t == nullptr || QApplication::instance() == nullptr || impl_->Running) return IDCANCEL;
  if (TransferBuffer != nullptr && ControlsTransferSize() > TransferBufferSize) {
    std::fprintf(stderr,
                 "dialog %d: the transfer record holds %zu bytes, its controls need %zu; "
                 "the dialog is not shown\n",
                 ResId, TransferBufferSize, ControlsTransferSize());
    return IDCANCEL;
  }
  impl_->Running = true;
  // Reset before SetupWindow, so a CloseWindow call made during setup counts and the event loop
  // below is skipped. The result stays IDCANCEL unless CloseWindow changes it.
  impl_->Closed = false;
  impl_->Result = IDCANCEL;
  DialogBuilder::Build(*this);
  SetupWindow();
  DialogBuilder::UpdateTabStops(*this);
  DialogBuilder::FocusStartControl(*this);
  if (CurrentDriver()) {
    // A copy, so the callable stays alive if the driver calls SetDriver while it runs.
    Driver driver = CurrentDriver();
    impl_->Window->show();
    int answer = driver(*this);
    // The driver's answer matters only if it has not closed the dialog itself; anything but IDOK
    // cancels.
    if (!impl_->Closed) CloseWindow(answer == IDOK ? IDOK : IDCANCEL);
  } else {
    impl_->Window->show();
    if (t->Style & DS_SETFOREGROUND) {
      impl_->Window->raise();
      impl_->Window->activateWindow();
    }
    if (!impl_->Closed) impl_->Window->exec();
  }
  int result = impl_->Result;
  DialogBuilder::TearDown(*this);
  impl_->Running = false;
  return result;
}

void TDialog::CloseWindow(int result) {
  // The first close wins: later calls neither transfer data again nor change the result.
  if (!impl_->Running || impl_->Closed) return;
  if (result == IDOK) TransferData(true);
  impl_->Closed = true;
  impl_->Result = result;
  if (impl_->Window) impl_->Window->EndWith(result);
}

void TDialog::SetCaption(const std::string& utf8) {
  impl_->Caption = utf8;
  // The flag tells a caption set to empty text from one never set, for which GetCaption falls back
  // to the template.
  impl_->CaptionSet = true;
  if (impl_->Window) impl_->Window->setWindowTitle(ToQt(utf8));
}

std::string TDialog::GetCaption() const {
  if (impl_->CaptionSet) return impl_->Caption;
  const DialogTemplate* t = FindDialog(ResId);
  return t && t->Caption ? t->Caption : "";
}

QWidget* TDialog::GetItem(int id) const {
  for (const auto& [itemId, widget] : impl_->Items) {
    // An entry whose widget is null is passed over, and the search goes on.
    if (itemId == id && widget) return widget;
  }
  return nullptr;
}

void TDialog::ShowItem(int id, bool visible) {
  if (QWidget* item = GetItem(id)) item->setVisible(visible);
}

void TDialog::EnableItem(int id, bool enabled) {
  if (QWidget* item = GetItem(id)) item->setEnabled(enabled);
}

bool TDialog::IsItemVisible(int id) const {
  QWidget* item = GetItem(id);
  // Asks for the item's own state relative to its parent; plain isVisible would answer false while
  // the dialog window is not yet shown.
  return item != nullptr && item->isVisibleTo(item->parentWidget());
}

bool TDialog::IsItemEnabled(int id) const {
  QWidget* item = GetItem(id);
  return item != nullptr && item->isEnabled();
}

void TDialog::SetupWindow() { TransferData(false); }

size_t TDialog::ControlsTransferSize() const {
  size_t size = 0;
  for (const TControl* control : controls_) size += control->TransferSize();
  return size;
}

void TDialog::TransferData(bool out) {
  if (TransferBuffer == nullptr || ControlsTransferSize() > TransferBufferSize) return;
  auto* record = static_cast<unsigned char*>(TransferBuffer);
  size_t offset = 0;
  for (TControl* control : controls_) {
    size_t size = control->TransferSize();
    // Controls without data take no room in the record: sizes 4, 0 and 10 put the first at offset
    // 0 and the third at 4.
    if (size == 0) continue;
    if (out) {
      control->TransferOut(record + offset);
    } else {
      control->TransferIn(record + offset);
    }
    offset += size;
  }
}

QWidget* TDialog::Widget() const { return impl_->Window; }

TDialog::Driver TDialog::SetDriver(Driver driver) {
  // Returns the previous driver so that a caller can put it back; an empty one restores the normal
  // event loop.
  return std::exchange(CurrentDriver(), std::move(driver));
}

}  // namespace platform
