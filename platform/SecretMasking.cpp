// Masking the values of fields that name secrets, and cutting a text to a short reason.
#include "platform/SecretMasking.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace platform {

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Characters of a field's name: "oauth_token", "X-Api-Key", "user.password". ASCII alone, so that
// the reading does not depend on the process's locale.
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                    [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

std::string lowerCase(std::string_view text) {
  std::string lower(text.size(), '\0');
  std::transform(text.begin(), text.end(), lower.begin(), asciiLower);
  return lower;
}

// The quotes a name or a value may stand in: plain, or entity-escaped when JSON or an attribute is
// shown inside a web page.
constexpr std::array<std::string_view, 7> kQuotes = {"\"", "'", "&quot;", "&#34;", "&#x22;", "&apos;", "&#39;"};

// The quote that starts at the text's beginning; empty when none does.
std::string_view quoteAtStart(std::string_view text) {
  for (const std::string_view quote : kQuotes)
    if (startsWithNoCase(text, quote)) return text.substr(0, quote.size());
  return {};
}

// The quote that ends the text; empty when none does.
std::string_view quoteAtEnd(std::string_view text) {
  for (const std::string_view quote : kQuotes)
    if (text.size() >= quote.size() && startsWithNoCase(text.substr(text.size() - quote.size()), quote))
      return text.substr(text.size() - quote.size());
  return {};
}

struct ValueSpan {
  std::size_t begin;
  std::size_t end;
};

// Where a quoted value ends: at its closing quote (a backslash keeps the next character in), or at
// the text's end when the quote is not closed.
std::size_t quotedValueEnd(std::string_view text, std::size_t begin, std::string_view quote) {
  for (std::size_t at = begin; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;
    } else if (startsWithNoCase(text.substr(at), quote)) {
      return at;
    }
  }
  return text.size();
}

// A percent-encoded character at the text's beginning, encoded once ("%3D") or again and again
// ("%253D", "%25253D"): how often "%" was itself encoded, and the encoding's length; none when the
// text does not start with hexDigits so encoded.
struct PercentEncoded {
  std::size_t depth;
  std::size_t length;
};
std::optional<PercentEncoded> percentEncodedAtStart(std::string_view text, std::string_view hexDigits) {
  if (text.empty() || text[0] != '%') return std::nullopt;
  std::size_t at = 1;
  while (startsWithNoCase(text.substr(at), "25") && !startsWithNoCase(text.substr(at), hexDigits)) at += 2;
  if (!startsWithNoCase(text.substr(at), hexDigits)) return std::nullopt;
  return PercentEncoded{(at - 1) / 2, at + hexDigits.size()};
}

// Where a bare value ends: at the first character that ends a field in any of the forms, or, in a
// percent-encoded field, at an "&" encoded as often as the field's "=" was.
std::size_t bareValueEnd(std::string_view text, std::size_t begin, std::optional<std::size_t> encodingDepth) {
  constexpr std::string_view kFieldEnds = "&,;\"'<>{}[]()";
  for (std::size_t at = begin; at < text.size(); ++at) {
    if (isFoldedWhiteSpace(text[at]) || kFieldEnds.find(text[at]) != std::string_view::npos) return at;
    if (!encodingDepth) continue;
    const std::optional<PercentEncoded> ampersand = percentEncodedAtStart(text.substr(at), "26");
    if (ampersand && ampersand->depth == *encodingDepth) return at;
  }
  return text.size();
}

// Token68 credentials ("dXNlcjpwYXNz", "eyJ0.eXAi.c2ln", "abc=="): "=" only at their end.
bool isCredentials(std::string_view word) {
  const std::size_t padding = word.find('=');
  return !word.empty() && padding != 0 &&
         (padding == std::string_view::npos || word.find_first_not_of('=', padding) == std::string_view::npos);
}

// The secret of an authorization's bare value: "Bearer abc" or "Basic dXNl" keep their scheme and
// lose their credentials; a scheme followed by parameters (OAuth a="b", ...) has none here, as each
// parameter is masked by its own name; a single word is the credentials themselves.
std::optional<ValueSpan> authorizationCredentials(std::string_view text, std::size_t begin,
                                                  std::optional<std::size_t> encodingDepth) {
  const std::size_t schemeEnd = bareValueEnd(text, begin, encodingDepth);
  std::size_t at = schemeEnd;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at == schemeEnd || at == text.size()) return ValueSpan{begin, schemeEnd};
  const std::size_t credentialsEnd = bareValueEnd(text, at, encodingDepth);
  const bool followedByQuote = credentialsEnd < text.size() && !quoteAtStart(text.substr(credentialsEnd)).empty();
  if (followedByQuote || !isCredentials(text.substr(at, credentialsEnd - at))) return std::nullopt;
  return ValueSpan{at, credentialsEnd};
}

// The value of the field whose name spans [nameBegin, nameEnd): past the name's closing quote when
// it is quoted (JSON), blanks, a separator ("=", "%3D" encoded once or more, or ":") and blanks and
// line breaks (pretty-printed JSON); none without a separator.
std::optional<ValueSpan> fieldValue(std::string_view text, std::size_t nameBegin, std::size_t nameEnd) {
  std::size_t at = nameEnd;
  const std::string_view nameQuote = quoteAtEnd(text.substr(0, nameBegin));
  if (!nameQuote.empty() && startsWithNoCase(text.substr(at), nameQuote)) at += nameQuote.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  std::optional<std::size_t> encodingDepth;
  if (at < text.size() && (text[at] == '=' || text[at] == ':')) {
    ++at;
  } else if (const std::optional<PercentEncoded> separator = percentEncodedAtStart(text.substr(at), "3D")) {
    at += separator->length;
    encodingDepth = separator->depth;
  } else {
    return std::nullopt;
  }
  while (at < text.size() && isFoldedWhiteSpace(text[at])) ++at;
  if (const std::string_view quote = quoteAtStart(text.substr(at)); !quote.empty()) {
    const std::size_t begin = at + quote.size();
    return ValueSpan{begin, quotedValueEnd(text, begin, quote)};
  }
  if (lowerCase(text.substr(nameBegin, nameEnd - nameBegin)).find("authorization") != std::string::npos)
    return authorizationCredentials(text, at, encodingDepth);
  return ValueSpan{at, bareValueEnd(text, at, encodingDepth)};
}

// Whether the name starting at nameBegin is a form part's: the value of a "name" parameter (quoted
// or not; "filename" names a file) on a Content-Disposition line.
bool isPartName(std::string_view text, std::size_t nameBegin) {
  std::string_view before = text.substr(0, nameBegin);
  before.remove_suffix(quoteAtEnd(before).size());
  constexpr std::string_view kNameParameter = "name=";
  if (before.size() < kNameParameter.size() ||
      !startsWithNoCase(before.substr(before.size() - kNameParameter.size()), kNameParameter))
    return false;
  before.remove_suffix(kNameParameter.size());
  if (!before.empty() && isNameCharacter(before.back())) return false;
  // The line's start: past its line break, or the text's start (npos + 1 is 0).
  std::string_view line = before.substr(before.rfind('\n') + 1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return startsWithNoCase(line, "content-disposition:");
}

// The body of a form part whose name, spanning [nameBegin, nameEnd), names a secret: after the
// part's headers and the blank line that ends them, up to the line of the next boundary ("--") or
// the text's end; none when the name is not a part's or the headers do not end.
std::optional<ValueSpan> partBody(std::string_view text, std::size_t nameBegin, std::size_t nameEnd) {
  if (!isPartName(text, nameBegin)) return std::nullopt;
  std::size_t bodyBegin = std::string_view::npos;
  for (std::size_t lineEnd = text.find('\n', nameEnd); lineEnd != std::string_view::npos;
       lineEnd = text.find('\n', lineEnd + 1)) {
    std::size_t next = lineEnd + 1;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') {
      bodyBegin = next + 1;
      break;
    }
  }
  if (bodyBegin == std::string_view::npos) return std::nullopt;
  std::size_t bodyEnd = text.find("\n--", bodyBegin);
  if (bodyEnd == std::string_view::npos) return ValueSpan{bodyBegin, text.size()};
  if (bodyEnd > bodyBegin && text[bodyEnd - 1] == '\r') --bodyEnd;
  return ValueSpan{bodyBegin, bodyEnd};
}

// How an element's tags are marked: plainly, or entity-escaped when XML is shown inside a web page.
struct TagMarks {
  std::string_view open;
  std::string_view close;
};
constexpr std::array<TagMarks, 2> kTagMarks = {{{"<", ">"}, {"&lt;", "&gt;"}}};

// The marks of the start tag that the name at nameBegin opens ("<password", "<ns:password",
// "&lt;password"); none when it opens no tag.
const TagMarks* startTagMarks(std::string_view text, std::size_t nameBegin) {
  std::string_view before = text.substr(0, nameBegin);
  if (!before.empty() && before.back() == ':') {
    // A namespace's prefix: "ns:".
    std::size_t prefixBegin = before.size() - 1;
    while (prefixBegin > 0 && isNameCharacter(before[prefixBegin - 1])) --prefixBegin;
    if (prefixBegin + 1 < before.size()) before = before.substr(0, prefixBegin);
  }
  for (const TagMarks& marks : kTagMarks)
    if (before.ends_with(marks.open)) return &marks;
  return nullptr;
}

// Where a secret element's content ends: at the next tag (marked by open), CDATA sections
// ("<![CDATA[a<b]]>") read through.
std::size_t elementContentEnd(std::string_view text, std::size_t begin, std::string_view open) {
  constexpr std::string_view kCdataStart = "<![CDATA[", kCdataEnd = "]]>";
  std::size_t at = begin;
  while (at < text.size()) {
    at = text.find(open, at);
    if (at == std::string_view::npos) return text.size();
    if (!text.substr(at).starts_with(kCdataStart)) return at;
    const std::size_t cdataEnd = text.find(kCdataEnd, at + kCdataStart.size());
    if (cdataEnd == std::string_view::npos) return text.size();
    at = cdataEnd + kCdataEnd.size();
  }
  return text.size();
}

// Calls onValue with the span of each secret field's value, in the text's order; the spans do not
// overlap.
template <typename OnValue>
void forEachSecretValue(std::string_view text, OnValue onValue) {
  // Inside the start tag of an element whose name names a secret, the marks of its tags: the text
  // after the tag is its value.
  const TagMarks* secretStartTag = nullptr;
  std::size_t at = 0;
  while (at < text.size()) {
    if (secretStartTag && text.substr(at).starts_with(secretStartTag->close)) {
      const TagMarks& marks = *std::exchange(secretStartTag, nullptr);
      const bool selfClosing = text[at - 1] == '/';
      at += marks.close.size();
      if (selfClosing) continue;
      const std::size_t end = elementContentEnd(text, at, marks.open);
      onValue(ValueSpan{at, end});
      at = end;
      continue;
    }
    if (!isNameCharacter(text[at])) {
      ++at;
      continue;
    }
    const std::size_t nameBegin = at;
    while (at < text.size() && isNameCharacter(text[at])) ++at;
    if (!namesSecret(text.substr(nameBegin, at - nameBegin))) continue;
    if (const TagMarks* marks = startTagMarks(text, nameBegin)) {
      secretStartTag = marks;
    } else if (std::optional<ValueSpan> value = fieldValue(text, nameBegin, at);
               value || (value = partBody(text, nameBegin, at))) {
      onValue(*value);
      at = value->end;
    }
  }
}

}  // namespace

bool namesSecret(std::string_view name) {
  constexpr std::array<std::string_view, 8> kSecretParts = {"token",  "secret", "verifier",      "signature",
                                                            "password", "passwd", "authorization", "key"};
  constexpr std::array<std::string_view, 5> kSecretNames = {"sig", "api_sig", "frob", "pass", "pwd"};
  const std::string lower = lowerCase(name);
  if (lower.ends_with("_method")) return false;
  return std::any_of(kSecretParts.begin(), kSecretParts.end(),
                     [&lower](std::string_view part) { return lower.find(part) != std::string::npos; }) ||
         std::find(kSecretNames.begin(), kSecretNames.end(), lower) != kSecretNames.end();
}

std::string maskedSecrets(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  std::size_t copied = 0;
  forEachSecretValue(text, [&](ValueSpan value) {
    masked += text.substr(copied, value.begin - copied);
    if (value.end > value.begin) masked += KMaskedSecret;
    copied = value.end;
  });
  masked += text.substr(copied);
  return masked;
}

std::vector<std::string> secretFieldValues(std::string_view text) {
  std::vector<std::string> values;
  forEachSecretValue(text, [&](ValueSpan value) {
    if (value.end > value.begin) values.emplace_back(text.substr(value.begin, value.end - value.begin));
  });
  return values;
}

bool isFoldedWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string foldedWhiteSpace(std::string_view text) {
  std::string folded;
  bool blankBefore = false;
  for (const char c : text) {
    if (isFoldedWhiteSpace(c)) {
      blankBefore = true;
      continue;
    }
    if (blankBefore && !folded.empty()) folded += ' ';
    blankBefore = false;
    folded += c;
  }
  return folded;
}

std::string shortReason(std::string_view text) {
  std::string reason = foldedWhiteSpace(maskedSecrets(text));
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
