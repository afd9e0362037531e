/*
 * Lets the user pick an example and loads it over the working data. The list lines and the later
 * lookup both follow the order of ExampleFiles(), so the chosen index leads back to the file.
 */
#include "app/example_command.h"

#include <filesystem>
#include <system_error>

#include "app/app_texts.h"
#include "app/data_file_commands.h"
#include "app/example_texts.h"
#include "data/transfer_kt.h"
#include "examples/examples.h"
#include "platform/list_choice.h"

std::vector<std::string> ExampleEntries() {
  std::vector<std::string> entries;
  for (const ExampleFile& example : ExampleFiles()) {
    std::string line = example.Name + kExampleDash + example.Summary;
    // Keeps the index inside kFormNames: SF_SCHEME reads entry 0, and a form out of range gets a
    // line without a form name.
    if (example.Form >= SF_SCHEME && example.Form <= SF_ZEROS_POLES)
      line += kExampleFormOpen + kFormNames[example.Form - SF_SCHEME] + kExampleFormClose;
    entries.push_back(line);
  }
  return entries;
}

int OpenExample(platform::TWindow* owner, SS_DATA_DISK& user, SS_DATA_DISK& working,
                uint8_t& form) {
  platform::TListChoice choice;
  choice.Caption = kExampleCaption;
  choice.Prompt = kExamplePrompt;
  choice.Entries = ExampleEntries();
  choice.Accept = kExampleAccept;
  if (platform::RunListChoice(owner, choice) != platform::IDOK) return 0;

  const std::string path =
      kExamplesFolder + "/" + ExampleFiles()[static_cast<size_t>(choice.Chosen)].Name;
  std::error_code error;
  // With the error code a failed query answers false instead of throwing, and counts as a missing
  // file.
  if (!std::filesystem::is_regular_file(path, error)) {
    owner->MessageBox(kExampleMissing + path, kShellCaption,
                      platform::MB_ICONWARNING | platform::MB_OK);
    return 0;
  }
  if (!LoadDataFileFrom(owner, path, user, working)) return 0;
  // The form the example holds, read back from the working file it now is;
  // a code outside the five forms leaves the current one.
  uint8_t stored = 0;
  // The working data are already replaced here: a 0 from now on keeps the caller's form but does
  // not undo the load.
  if (working.FormSlot(XFER_LOAD, stored, 0) == 0) return 0;
  if (stored < SF_SCHEME || stored > SF_ZEROS_POLES) return 0;
  form = stored;
  return 1;
}
