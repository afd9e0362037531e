// The example data files of the program directory's EXAMPLES folder: each is
// the program's default image with a few changes, so that loading it with
// the load command gives a drive or a system worth a first experiment. The
// help page "Примеры" says what each shows and what to try.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"

struct ExampleFile {
  std::string Name;                             // the file's name in EXAMPLES/
  int Form;                                     // the form of description it holds
  std::vector<std::pair<int, double>> Changes;  // index, value, on the default image
  std::string Summary;  // what it shows, in one line of the help page's words
  // The nonlinear elements on (place, element), written beside the file as
  // its companion (NAME.NL for NAME.MAT); none: a linear drive, no companion.
  std::vector<std::pair<int, NonlinearElement>> Nonlinear = {};
};

// The folder of the program directory that holds them.
inline const std::string kExamplesFolder = "EXAMPLES";

// The examples, in the order of the help page.
const std::vector<ExampleFile>& ExampleFiles();

// The vector of an example: the default image with its changes.
TransferKT ExampleVector(const ExampleFile& example);

// The companion's name of an example with nonlinear elements ("" for a
// linear one), and its table.
std::string ExampleCompanionName(const ExampleFile& example);
NonlinearTable ExampleNonlinearTable(const ExampleFile& example);
