// Pictures of the dialogs for a look by eye: runs every dialog of this
// folder on a scratch working file with the default data and saves what it
// shows as PNG files into the directory given (the current one by default).
// Meant for a real or virtual display: xvfb-run ./dialog_snapshots DIR
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "dialogs/dialog_openers.h"
#include "dialogs/nonlinear_dialog.h"
#include "dialogs/note_tab_dialog.h"
#include "dialogs/study_dialog.h"
#include "dialogs/synthesis_dialog.h"
#include "platform/dialog.h"
#include "resources/resources.h"
#include "tests/support/scratch_dir.h"

namespace {

void WriteDefaults() {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  bytes.resize(kDataFileSize);
  std::memcpy(bytes.data() + kHeaderSize, DefaultTransferKT().data(), kImageSize);
  testing_support::WriteBytes("TORVIK.MAT", bytes);
}

// Names every visible text that its control cuts off, so the layout can be
// kept readable in the desktop's font. A line may overhang its control by
// the font's leading, which shows nothing.
constexpr int kSlack = 2;

void ReportCutTexts(platform::TDialog& d) {
  for (QLabel* label : d.Widget()->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    // A wrapped text is cut when its lines need more height than the
    // control has, or when one word is wider than the control.
    const int height =
        label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    const int width =
        label->wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width();
    if (height > label->height() + kSlack || width > label->width()) {
      std::printf("%d: \"%s\" needs %dx%d, has %dx%d\n", d.GetResId(),
                  label->text().toUtf8().constData(), width, height, label->width(),
                  label->height());
    }
  }
  for (QAbstractButton* button : d.Widget()->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    const QSize need = button->sizeHint();
    if (need.width() > button->width()) {
      std::printf("%d: \"%s\" needs %d wide, has %d\n", d.GetResId(),
                  button->text().toUtf8().constData(), need.width(), button->width());
    }
  }
}

void Save(platform::TDialog& d, const QString& path) {
  d.Widget()->show();
  QApplication::processEvents();
  ReportCutTexts(d);
  d.Widget()->grab().save(path);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out =
      QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).absolutePath();
  RegisterResources();
  testing_support::ScratchDir scratch;
  WriteDefaults();
  platform::TWindow owner;
  SS_DATA_DISK working;
  working.Init("TORVIK.MAT", &owner);

  platform::TDialog::SetDriver([&out](platform::TDialog& d) {
    const QString name = out + QString("/dialog%1").arg(d.GetResId());
    Save(d, name + ".png");
    if (auto* matrices = dynamic_cast<TNoteTabDialog*>(&d)) {
      matrices->NoteTab->UserSelect(1);
      Save(d, name + "_page2.png");
    }
    if (auto* nonlinear = dynamic_cast<TNonlinearDialog*>(&d)) {
      for (int place = 1; place < nl::kPlaces; ++place) {
        nonlinear->PlaceButtons[place]->Click();
        QApplication::processEvents();
        Save(d, name + QString("_place%1.png").arg(place + 1));
      }
    }
    return static_cast<int>(platform::IDCANCEL);
  });
  for (int element = 0; element < 14; ++element) RunElementDialog(&owner, working, element);
  RunSignalDialog(&owner, working, 15);
  RunSignalDialog(&owner, working, 16);
  RunSimulationDialog(&owner, working);
  for (int form = 2; form <= 5; ++form) OpenFormDialog(&owner, working, form);
  RunOutputOptions(&owner, working);
  RunAboutBox(&owner);
  std::vector<std::string> moduleArgs;
  for (int study : {25, 26}) RunStudyDialog(&owner, working, study, moduleArgs);
  RunSynthesisDialog(&owner, working, moduleArgs);
  // The nonlinear elements with a characteristic at every place.
  NonlinearTable table;
  table.Rows[nl::SENSING] = {nl::DEAD_ZONE, {0.05, 0, 0, 0}};
  table.Rows[nl::AMPLIFIER] = {nl::SATURATION_DEAD_ZONE, {0.2, 1, 0, 0}};
  table.Rows[nl::CORRECTING] = {nl::RELAY_DEAD_ZONE, {0.1, 2, 0, 0}};
  table.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {10, -6, 0, 0}};
  table.Rows[nl::MOTOR] = {nl::RELAY_HYSTERESIS, {0.5, 3, 0, 0}};
  table.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.01, 0, 0, 0}};
  table.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0.1, 0.15, 0, 0}};
  table.Rows[nl::ERROR_CHANNEL] = {nl::IDEAL_RELAY, {1, 0, 0, 0}};
  std::string error;
  WriteNonlinearTable("TORVIK.NL", table, error);
  RunNonlinearDialog(&owner, working, nl::SENSING);
  return 0;
}
