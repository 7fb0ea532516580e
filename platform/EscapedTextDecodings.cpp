// Undoing percent-encoding, backslash escapes and character references, layer upon layer, each
// decoded byte traced to the stretch of the original text it came from.
#include "platform/EscapedTextDecodings.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace platform {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number that the count hexadecimal digits at the text's start spell; none when they do not.
std::optional<char32_t> hexNumber(std::string_view text, std::size_t count) {
  if (text.size() < count) return std::nullopt;
  char32_t number = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<char32_t>(digit);
  }
  return number;
}

bool isScalarValue(char32_t codePoint) {
  return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

void appendCodePoint(char32_t codePoint, std::string& bytes) {
  char encoded[6];
  bytes.append(encoded, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(codePoint), encoded)));
}

// An escape reader: when an escape starts at the text's beginning, appends the bytes it stands for
// and answers its length; answers 0 otherwise.
using Unescape = std::size_t (*)(std::string_view text, std::string& bytes);

std::size_t percentEscape(std::string_view text, std::string& bytes) {
  if (text.empty() || text[0] != '%') return 0;
  const std::optional<char32_t> byte = hexNumber(text.substr(1), 2);
  if (!byte) return 0;
  bytes += static_cast<char>(*byte);
  return 3;
}

std::size_t percentOrPlusEscape(std::string_view text, std::string& bytes) {
  if (!text.empty() && text[0] == '+') {
    bytes += ' ';
    return 1;
  }
  return percentEscape(text, bytes);
}

// "\uXXXX", a surrogate pair "\uD83D\uDE00" read as one character; none for a lone surrogate.
std::size_t unicodeEscape(std::string_view text, std::string& bytes) {
  const std::optional<char32_t> unit = hexNumber(text.substr(2), 4);
  if (!unit) return 0;
  if (isScalarValue(*unit)) {
    appendCodePoint(*unit, bytes);
    return 6;
  }
  constexpr std::size_t kPairLength = 12;
  if (*unit > 0xDBFF || text.size() < kPairLength || text.substr(6, 2) != "\\u") return 0;
  const std::optional<char32_t> low = hexNumber(text.substr(8), 4);
  if (!low || *low < 0xDC00 || *low > 0xDFFF) return 0;
  appendCodePoint(0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00), bytes);
  return kPairLength;
}

// JSON's escapes, and any other backslash-escaped character standing for itself (a quoted
// string's "\"" and "\\", a script's "\'").
std::size_t backslashEscape(std::string_view text, std::string& bytes) {
  if (text.size() < 2 || text[0] != '\\') return 0;
  constexpr std::string_view kLetters = "bfnrt", kControls = "\b\f\n\r\t";
  if (text[1] == 'u') return unicodeEscape(text, bytes);
  const std::size_t control = kLetters.find(text[1]);
  bytes += control == std::string_view::npos ? text[1] : kControls[control];
  return 2;
}

// The named references of XML and those HTML gives the ASCII punctuation, the characters a
// secret's encoding escapes.
struct NamedCharacter {
  std::string_view name;
  std::string_view bytes;
};
constexpr std::array<NamedCharacter, 37> kNamedCharacters = {{
    {"amp", "&"},    {"lt", "<"},      {"gt", ">"},     {"quot", "\""},   {"apos", "'"},   {"nbsp", "\xC2\xA0"},
    {"excl", "!"},   {"num", "#"},     {"dollar", "$"}, {"percnt", "%"},  {"lpar", "("},   {"rpar", ")"},
    {"ast", "*"},    {"plus", "+"},    {"comma", ","},  {"period", "."},  {"sol", "/"},    {"colon", ":"},
    {"semi", ";"},   {"equals", "="},  {"quest", "?"},  {"commat", "@"},  {"lsqb", "["},   {"bsol", "\\"},
    {"rsqb", "]"},   {"Hat", "^"},     {"lowbar", "_"}, {"grave", "`"},   {"lcub", "{"},   {"verbar", "|"},
    {"rcub", "}"},   {"Tab", "\t"},    {"NewLine", "\n"}, {"AMP", "&"},    {"LT", "<"},     {"GT", ">"},
    {"QUOT", "\""},
}};

std::size_t characterReference(std::string_view text, std::string& bytes) {
  constexpr std::size_t kLongestReference = 12;
  if (text.empty() || text[0] != '&') return 0;
  const std::size_t semicolon = text.substr(0, kLongestReference).find(';');
  if (semicolon == std::string_view::npos || semicolon < 2) return 0;
  const std::string_view name = text.substr(1, semicolon - 1);
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    char32_t codePoint = 0;
    for (const char digit : digits) {
      const int value = hex ? hexValue(digit) : (digit >= '0' && digit <= '9' ? digit - '0' : -1);
      if (value < 0 || codePoint > 0x10FFFF) return 0;
      codePoint = codePoint * (hex ? 16 : 10) + static_cast<char32_t>(value);
    }
    if (!isScalarValue(codePoint)) return 0;
    appendCodePoint(codePoint, bytes);
    return semicolon + 1;
  }
  const auto named = std::find_if(kNamedCharacters.begin(), kNamedCharacters.end(),
                                  [name](const NamedCharacter& character) { return character.name == name; });
  if (named == kNamedCharacters.end()) return 0;
  bytes += named->bytes;
  return semicolon + 1;
}

constexpr std::array<Unescape, 4> kUnescapes = {percentEscape, percentOrPlusEscape, backslashEscape,
                                                characterReference};

// The text with each escape the reader knows undone; none when it holds none.
std::optional<DecodedText> undoneOnce(const DecodedText& from, Unescape unescape) {
  DecodedText to;
  to.text.reserve(from.text.size());
  to.origin.reserve(from.origin.size());
  bool changed = false;
  std::string bytes;
  for (std::size_t at = 0; at < from.text.size();) {
    bytes.clear();
    const std::size_t length = unescape(std::string_view(from.text).substr(at), bytes);
    if (length == 0) {
      to.text += from.text[at];
      to.origin.push_back(from.origin[at]);
      ++at;
      continue;
    }
    const TextStretch escape{from.origin[at].begin, from.origin[at + length - 1].end};
    to.text += bytes;
    to.origin.insert(to.origin.end(), bytes.size(), escape);
    at += length;
    changed = true;
  }
  if (!changed) return std::nullopt;
  return to;
}

// Depth first, so that only one text per layer is held at a time; a text already given (reached
// by undoing the same escapes in another order) is not given or decoded again.
void decodeLayers(const DecodedText& from, std::size_t layersLeft, std::unordered_set<std::string>& given,
                  const std::function<void(const DecodedText&)>& onDecoding) {
  if (layersLeft == 0) return;
  for (const Unescape unescape : kUnescapes) {
    const std::optional<DecodedText> next = undoneOnce(from, unescape);
    if (!next || !given.insert(next->text).second) continue;
    onDecoding(*next);
    decodeLayers(*next, layersLeft - 1, given, onDecoding);
  }
}

}  // namespace

void forEachDecoding(std::string_view text, std::size_t maxLayers,
                     const std::function<void(const DecodedText&)>& onDecoding) {
  DecodedText original{std::string(text), {}};
  original.origin.reserve(text.size());
  for (std::uint32_t at = 0; at < text.size(); ++at) original.origin.push_back({at, at + 1});
  onDecoding(original);
  std::unordered_set<std::string> given = {original.text};
  decodeLayers(original, maxLayers, given, onDecoding);
}

}  // namespace platform
