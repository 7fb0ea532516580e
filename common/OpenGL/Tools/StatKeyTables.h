// The statistics keys of the partial-adjustment tools, kept for the analytics naming they fix.
#pragma once

#include <array>
#include <string>

// The event parameters the analytics side knows for partial adjustments and tool lists; no tool of
// this program sends them, the names stay reserved so that no other parameter takes them.
struct PartialApplyStatManager {
  static const std::array<std::string, 21> params;
  static const std::string KCGModeSmart;
  static const std::string KCGModeSimple;
  static const std::string KEmptyList;
};

struct ToolStatManager {
  static const std::string KEmptyList;
};
