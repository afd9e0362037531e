// Writes the default data file: the program directory ships a "TORVIK.MAT"
// made from the program's own default image, so a first start shows no repair
// messages. Usage: make_default_data PATH
#include <cstdio>

#include "data/ss_data_disk.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const TransferKT& defaults = DefaultTransferKT();
  bool ok = std::fwrite(kHeaderTemplate, 1, kHeaderSize, f) == kHeaderSize &&
            std::fwrite(defaults.data(), 1, kImageSize, f) == kImageSize;
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "%s: write failed\n", argv[1]);
    return 1;
  }
  return 0;
}
