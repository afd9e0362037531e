// The check state of a radio button or check box, as the core sees it.
#pragma once

#include <cstdint>

namespace platform {

enum : uint16_t { BF_UNCHECKED = 0, BF_CHECKED = 1 };

class TCheckable {
 public:
  virtual ~TCheckable() = default;
  virtual uint16_t GetCheck() const = 0;
  virtual void SetCheck(uint16_t state) = 0;
  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }
};

}  // namespace platform
