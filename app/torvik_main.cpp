#include "app/torvik_main.h"

#include <cstdio>

#include "app/app_texts.h"
#include "app/globals.h"
#include "app/torvik_app.h"
#include "platform/application.h"
#include "resources/resources.h"

int TorvikMain(int argc, char** argv, FrameHook hook) {
  platform::SetCommandLine(argc, argv);
  if (!platform::DisplayAvailable()) {
    std::fprintf(stderr, "%s\n", kNoDisplay.c_str());
    return 1;
  }
  RegisterResources();
  {
    TTorvikApp app(hook);
    app.Run();
  }
  // The usual ways out end the process inside a handler, so these run only
  // when the message loop ends by itself.
  Scheme.Release();
  WorkingStore.Release();
  BackupStore.Release();
  UserStore.Release();
  return 0;
}
