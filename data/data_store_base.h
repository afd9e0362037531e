// DataStoreBase: what every data store has besides its image: the window
// that owns its message boxes and the file it reads and writes.
#pragma once

#include <string>

#include "platform/message_box.h"

class DataStoreBase {
 public:
  DataStoreBase() = default;
  virtual ~DataStoreBase() = default;
  DataStoreBase(const DataStoreBase&) = delete;
  DataStoreBase& operator=(const DataStoreBase&) = delete;

  const std::string& GetFileName() const { return fileName_; }

  // The window whose message boxes the store shows; not owned.
  platform::TWindow* Owner = nullptr;

 protected:
  std::string fileName_;
};
