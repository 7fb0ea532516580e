// What the apply bar tells the one who shows it.
#pragma once

#include <cstdint>

class ApplyMenuDelegate {
 public:
  virtual ~ApplyMenuDelegate() = default;

  // Apply (tag 0) or Cancel (tag 1) was pressed. Optional: the default ignores it.
  virtual void onApplyMenuButtonPressed(std::uint16_t /*tag*/) {}
};
