// «&Открыть пример…» of the «&Данные» popup: the list of the examples of the
// program directory's EXAMPLES folder, each with its line of the help page;
// the chosen one is loaded as the load command (F3) loads a file, and then
// its form of description (entry 44 of the loaded data) becomes the current
// one, as that form's menu item makes it but without opening its dialog, so
// that Start computes the example as it is meant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/message_box.h"

// The list's lines, in the order of the examples.
std::vector<std::string> ExampleEntries();

// Runs the choice; answers 1 when an example was loaded and its form is now
// `form`, 0 otherwise (cancelled, a missing file reported, a load refused).
int OpenExample(platform::TWindow* owner, SS_DATA_DISK& user, SS_DATA_DISK& working, uint8_t& form);
