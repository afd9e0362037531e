#include "engine/lab_report/actual_scheme.h"

#include <cstdlib>

#include "data/nonlinear_store.h"
#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "engine/lab_report/vector_dc.h"
#include "engine/model/model_texts.h"
#include "platform/exit.h"
#include "platform/message_box.h"
#include "scheme/data_file.h"
#include "scheme/str_shema_form.h"

namespace engine {

namespace {

// The actual-scheme window's client and where its list of values ends.
constexpr int kWindowWidth = 638, kWindowHeight = 400;
constexpr int kValuesBottom = kWindowHeight - 50, kValuesLowest = kWindowHeight - 30;

const InstallationFault* gFault = nullptr;

[[noreturn]] void EndAsFault(int) { std::exit(1); }

// While the scheme is read and compiled, its boxes go to the fault's
// reporter and the end of the program it asks for is a fault of the module
// (the flag of the run stays 0).
class FaultScope {
 public:
  explicit FaultScope(const InstallationFault& fault) {
    gFault = &fault;
    previousBox_ = platform::SetMessageBoxHandler(
        [](platform::TWindow*, const std::string& text, const std::string& caption, unsigned) {
          if (gFault != nullptr && *gFault) (*gFault)(caption + ": " + text);
          return platform::IDOK;
        });
    previousExit_ = platform::SetExitHandler(&EndAsFault);
  }
  ~FaultScope() {
    platform::SetExitHandler(previousExit_);
    platform::SetMessageBoxHandler(previousBox_);
    gFault = nullptr;
  }
  FaultScope(const FaultScope&) = delete;
  FaultScope& operator=(const FaultScope&) = delete;

 private:
  platform::MessageBoxHandler previousBox_;
  platform::ExitHandler previousExit_;
};

}  // namespace

SchemeExtent DrawActualScheme(Painter& painter, const InstallationFault& fault) {
  FaultScope scope(fault);
  platform::TWindow owner;
  DATA_FILE settings;
  settings.Load("SSFORM.INI", &owner);
  StrShemaForm scheme;
  scheme.Load("STRSHEMA.VIK", &owner, settings);
  SS_DATA_DISK working;
  working.Init(kDataFileName, &owner);
  scheme.Compile(working);
  VectorDC dc(painter);
  scheme.DrawPicture(dc, StrShemaForm::DISPLAY);
  scheme.DrawNonlinearMarks(dc, PeekNonlinear(CompanionName(working.GetFileName())));
  scheme.DrawValues(dc, working, kValuesBottom, kWindowWidth, kValuesLowest);
  scheme.Release();
  return {std::max(dc.Right(), 1.0), std::max(dc.Bottom(), 1.0)};
}

}  // namespace engine
