// matlab-s-ui: the calculation module with its windows, which matlab-s.exe
// becomes for every window and for the tasks other than the batch run of
// Start.
#include "engine/ui/module.h"

int main(int argc, char** argv) { return engine::ModuleMain(argc, argv); }
