// The workbench's entry point. The program reads no arguments: it works in
// the current directory, which holds its description and data files.
#include "app/torvik_main.h"

int main(int argc, char** argv) { return TorvikMain(argc, argv, nullptr); }
