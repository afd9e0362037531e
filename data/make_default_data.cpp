// Writes the default data file: the program directory ships a "TORVIK.MAT"
// made from the program's own default image, so a first start shows no repair
// messages. Usage: make_default_data PATH
#include <cstdio>

#include "data/file_io.h"
#include "data/ss_data_disk.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
    return 2;
  }
  if (!file_io::WriteWhole(argv[1], DataFileBytes(DefaultTransferKT()))) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
