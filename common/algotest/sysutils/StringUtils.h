// Text conversions of the engine.
#pragma once

#include <string>

namespace sysutils {

struct StringUtils {
  // UTF-8 to UTF-16, one code unit per element; malformed or truncated input gives an empty result.
  static std::u16string toWide(const std::string& utf8);
};

}  // namespace sysutils
