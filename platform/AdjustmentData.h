// The record that travels with an edit of a library photo, shared by the program and the plug-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Who made an edit and how to read its data: the program and the plug-in write the same identifier,
// so that each recognises the other's edits.
struct AdjustmentData {
  static constexpr char KFormatIdentifier[] = "org.mendora.retouch";
  static constexpr char KFormatVersion[] = "4";

  std::string formatIdentifier = KFormatIdentifier;
  std::string formatVersion = KFormatVersion;
  std::vector<uint8_t> data;
};

}  // namespace platform
