// The workbench's entry point. The program reads no arguments: it works in
// the current directory, which holds its description and data files.
#include <cstdio>

#include "app/app_texts.h"
#include "app/globals.h"
#include "app/torvik_app.h"
#include "platform/application.h"
#include "resources/resources.h"

namespace {

// Runs the application. The usual ways out end the process inside a handler,
// so the releases run only when the message loop ends by itself.
int TorvikMain() {
  {
    TTorvikApp app;
    app.Run();
  }
  Scheme.Release();
  WorkingStore.Release();
  BackupStore.Release();
  UserStore.Release();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  if (!platform::DisplayAvailable()) {
    std::fprintf(stderr, "%s\n", kNoDisplay.c_str());
    return 1;
  }
  RegisterResources();
  return TorvikMain();
}
