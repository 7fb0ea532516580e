// The texts a text reads as once its escapes are undone, each byte traced to where it stood.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A stretch [begin, end) of the original text.
struct TextStretch {
  std::uint32_t begin;
  std::uint32_t end;
};

// A text decoded from an original: origin[i] is the stretch of the original that text[i] came
// from (the whole escape, for a byte an escape stood for).
struct DecodedText {
  std::string text;
  std::vector<TextStretch> origin;
};

// Calls onDecoding with the text itself, then with each distinct text that undoing its escapes
// gives, layer upon layer, up to maxLayers of them in any order and mix: percent-encoding ("+" read
// as a space and as itself), backslash escapes (JSON's and quoted strings'), and HTML and XML
// character references (numeric and named). Undoing escapes a text has none of gives nothing new,
// and a text reached again (the same escapes undone in another order) is given once.
void forEachDecoding(std::string_view text, std::size_t maxLayers,
                     const std::function<void(const DecodedText&)>& onDecoding);

}  // namespace platform
