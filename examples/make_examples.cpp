// Writes the example data files of the program directory, each a valid data
// file made from the program's default image with the example's changes,
// and the companion of the nonlinear elements beside those that have them.
// Usage: make_examples DIRECTORY
#include <cstdio>
#include <string>

#include "data/ss_data_disk.h"
#include "examples/examples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  for (const ExampleFile& example : ExampleFiles()) {
    std::string path = std::string(argv[1]) + "/" + example.Name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
      std::perror(path.c_str());
      return 1;
    }
    const TransferKT v = ExampleVector(example);
    bool ok = std::fwrite(kHeaderTemplate, 1, kHeaderSize, f) == kHeaderSize &&
              std::fwrite(v.data(), 1, kImageSize, f) == kImageSize;
    if (std::fclose(f) != 0 || !ok) {
      std::fprintf(stderr, "%s: write failed\n", path.c_str());
      return 1;
    }
    const std::string companion = ExampleCompanionName(example);
    std::string error;
    if (!companion.empty() && WriteNonlinearTable(std::string(argv[1]) + "/" + companion,
                                                  ExampleNonlinearTable(example), error) == 0) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
