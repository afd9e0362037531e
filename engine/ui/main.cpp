// matlab-s.exe: the calculation module. Started by the workbench in the
// program directory, with no arguments; `--batch` (or no display) writes the
// results to files instead of showing them.
#include "engine/ui/module.h"

int main(int argc, char** argv) { return engine::ModuleMain(argc, argv); }
