// Masking the values of fields that name secrets, and cutting a text to a short reason.
#include "platform/SecretMasking.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Characters of a field's name: "oauth_token", "X-Api-Key", "user.password". ASCII alone, so that
// the reading does not depend on the process's locale.
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                    [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

bool namesSecret(std::string_view name) {
  constexpr std::array<std::string_view, 7> kSecretParts = {"token",    "secret", "verifier", "signature",
                                                            "password", "passwd", "key"};
  constexpr std::array<std::string_view, 5> kSecretNames = {"sig", "api_sig", "frob", "pass", "pwd"};
  std::string lower(name.size(), '\0');
  std::transform(name.begin(), name.end(), lower.begin(), asciiLower);
  if (lower.ends_with("_method")) return false;
  return std::any_of(kSecretParts.begin(), kSecretParts.end(),
                     [&lower](std::string_view part) { return lower.find(part) != std::string::npos; }) ||
         std::find(kSecretNames.begin(), kSecretNames.end(), lower) != kSecretNames.end();
}

struct ValueSpan {
  std::size_t begin;
  std::size_t end;
};

// Where a quoted value ends: at its closing quote (a backslash keeps the next character in), or at
// the text's end when the quote is not closed.
std::size_t quotedValueEnd(std::string_view text, std::size_t begin, char quote) {
  for (std::size_t at = begin; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == quote) {
      return at;
    }
  }
  return text.size();
}

// Where a bare value ends: at the first character that ends a field in any of the forms, or at an
// encoded "&" in a percent-encoded field.
std::size_t bareValueEnd(std::string_view text, std::size_t begin, bool percentEncoded) {
  constexpr std::string_view kFieldEnds = "&,;\"'<>{}[]()";
  for (std::size_t at = begin; at < text.size(); ++at) {
    if (isBlank(text[at]) || kFieldEnds.find(text[at]) != std::string_view::npos) return at;
    if (percentEncoded && startsWithNoCase(text.substr(at), "%26")) return at;
  }
  return text.size();
}

// The value of the field whose name spans [nameBegin, nameEnd): past the name's closing quote when
// it is quoted (JSON), blanks, a separator ("=", "%3D" or ":") and blanks; none without a separator.
std::optional<ValueSpan> fieldValue(std::string_view text, std::size_t nameBegin, std::size_t nameEnd) {
  std::size_t at = nameEnd;
  const char nameQuote = nameBegin > 0 ? text[nameBegin - 1] : '\0';
  if ((nameQuote == '"' || nameQuote == '\'') && at < text.size() && text[at] == nameQuote) ++at;
  const auto skipBlanks = [&text, &at] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  };
  skipBlanks();
  bool percentEncoded = false;
  if (at < text.size() && (text[at] == '=' || text[at] == ':')) {
    ++at;
  } else if (startsWithNoCase(text.substr(at), "%3D")) {
    at += 3;
    percentEncoded = true;
  } else {
    return std::nullopt;
  }
  skipBlanks();
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
    return ValueSpan{at + 1, quotedValueEnd(text, at + 1, text[at])};
  }
  return ValueSpan{at, bareValueEnd(text, at, percentEncoded)};
}

void appendMaskFor(std::string& masked, std::size_t valueBytes) {
  if (valueBytes > 0) masked += KMaskedSecret;
}

}  // namespace

std::string maskedSecrets(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  // Inside the start tag of an element whose name names a secret: the text after the tag is its value.
  bool inSecretStartTag = false;
  std::size_t at = 0;
  while (at < text.size()) {
    if (inSecretStartTag && text[at] == '>') {
      inSecretStartTag = false;
      const bool selfClosing = text[at - 1] == '/';
      masked += text[at++];
      if (selfClosing) continue;
      const std::size_t end = std::min(text.find('<', at), text.size());
      appendMaskFor(masked, end - at);
      at = end;
      continue;
    }
    if (!isNameCharacter(text[at])) {
      masked += text[at++];
      continue;
    }
    const std::size_t nameBegin = at;
    while (at < text.size() && isNameCharacter(text[at])) ++at;
    const std::string_view name = text.substr(nameBegin, at - nameBegin);
    masked += name;
    if (!namesSecret(name)) continue;
    if (nameBegin > 0 && text[nameBegin - 1] == '<') {
      inSecretStartTag = true;
    } else if (const std::optional<ValueSpan> value = fieldValue(text, nameBegin, at)) {
      masked += text.substr(at, value->begin - at);
      appendMaskFor(masked, value->end - value->begin);
      at = value->end;
    }
  }
  return masked;
}

std::string shortReason(std::string_view text) {
  const std::string masked = maskedSecrets(text);
  std::string reason;
  bool blankBefore = false;
  for (const char c : masked) {
    if (isBlank(c)) {
      blankBefore = true;
      continue;
    }
    if (blankBefore && !reason.empty()) reason += ' ';
    blankBefore = false;
    reason += c;
    if (reason.size() > KShortReasonBytes) break;
  }
  if (reason.size() <= KShortReasonBytes) return reason;
  constexpr std::string_view kEllipsis = "…";
  std::size_t cut = KShortReasonBytes - kEllipsis.size();
  // A UTF-8 character's continuation bytes are 10xxxxxx: the cut goes before its first byte.
  while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
  reason.resize(cut);
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return reason + std::string(kEllipsis);
}

}  // namespace platform
