// Writing a value the ways a server echoes it: escaped, encoded and embedded.
#include "tests/support/EchoedSecretForms.h"

#include "platform/OAuthEncoding.h"
#include "platform/OAuthSignature.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace testsupport {

namespace {

// Lower-cases the two characters after each '%', so "%2F" becomes "%2f". Digits are unchanged by
// tolower, and a '%' near the end lowers only the characters that exist.
std::string lowerHex(std::string text) {
  for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
    for (std::size_t digit = at + 1; digit < at + 3 && digit < text.size(); ++digit)
      text[digit] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[digit])));
  }
  return text;
}

// Replaces each "%20" with '+' and steps past its other two characters. Near the end, compare
// simply finds fewer than three characters and copies them as they are.
std::string plusForSpace(const std::string& encoded) {
  std::string written;
  for (std::size_t at = 0; at < encoded.size(); ++at) {
    const bool space = encoded.compare(at, 3, "%20") == 0;
    written += space ? '+' : encoded[at];
    if (space) at += 2;
  }
  return written;
}

// Puts a backslash before a quote or a backslash and writes '/' as "\/". Every other character,
// control characters included, passes unchanged.
std::string jsonEscaped(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c == '/' ? std::string("\\/") : std::string(1, c);
  }
  return escaped;
}

// Every byte below 0x80 as "\u00XX", every UTF-8 two-byte letter as its code point.
std::string unicodeEscaped(const std::string& value) {
  std::string escaped;
  for (std::size_t at = 0; at < value.size(); ++at) {
    unsigned codePoint = static_cast<unsigned char>(value[at]);
    if ((codePoint & 0xE0) == 0xC0 && at + 1 < value.size())
      codePoint = ((codePoint & 0x1F) << 6) | (static_cast<unsigned char>(value[++at]) & 0x3F);
    char unit[8];
    std::snprintf(unit, sizeof unit, "\\u%04x", codePoint);
    escaped += unit;
  }
  return escaped;
}

// Named references for & < > " ' and '/' as "&sol;"; everything else passes unchanged.
std::string namedEntities(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      case '/': escaped += "&sol;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Every character that is not a letter or a digit as "&#xHH;" (bytes above 0x7F as they are).
std::string numericEntities(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    // Letters, digits and bytes at or above 0x80 pass as they are. Every other byte becomes an
    // upper-case hex reference, so a space is "&#x20;".
    if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
      escaped += c;
      continue;
    }
    char reference[8];
    std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
    escaped += reference;
  }
  return escaped;
}

// Each space of the text written as the white space given.
std::string spacesAs(const std::string& text, const std::string& whiteSpace) {
  std::string written;
  for (const char c : text) written += c == ' ' ? whiteSpace : std::string(1, c);
  return written;
}

std::string base64(const std::string& bytes) {
  // Passes the string's bytes as unsigned to the OAuth library's base64 encoder.
  return platform::oauthBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Converts standard base64 to the URL-safe alphabet: '+' becomes '-', '/' becomes '_', and the
// padding is dropped, so "ab+/==" becomes "ab-_".
std::string urlSafe(std::string base64Text) {
  std::replace(base64Text.begin(), base64Text.end(), '+', '-');
  std::replace(base64Text.begin(), base64Text.end(), '/', '_');
  base64Text.erase(std::remove(base64Text.begin(), base64Text.end(), '='), base64Text.end());
  return base64Text;
}

}  // namespace

const std::vector<EchoedSecretForm>& echoedSecretForms() {
  using platform::oauthPercentEncode;
  // Built once, on the first call, as a function-local static. Each entry pairs a name with a
  // writer that surrounds the value with the text a server's answer would put around it.
  static const std::vector<EchoedSecretForm> forms = {
      {"raw", [](const std::string& v) { return "given " + v + "."; }},
      {"a line break for each space", [](const std::string& v) { return "given " + spacesAs(v, "\n") + "."; }},
      {"a tab for each space", [](const std::string& v) { return "given " + spacesAs(v, "\t") + "."; }},
      {"two spaces for each space", [](const std::string& v) { return "given " + spacesAs(v, "  ") + "."; }},
      {"JSON-escaped, a line break for each space",
       [](const std::string& v) { return R"({"given":")" + spacesAs(jsonEscaped(v), "\\r\\n") + "\"}"; }},
      {"percent-encoded", [](const std::string& v) { return "q=" + oauthPercentEncode(v) + "&n=1"; }},
      {"percent-encoded, lower-case", [](const std::string& v) { return "q=" + lowerHex(oauthPercentEncode(v)); }},
      {"percent-encoded, + for a space",
       [](const std::string& v) { return "q=" + plusForSpace(oauthPercentEncode(v)); }},
      {"percent-encoded twice",
       [](const std::string& v) { return "base%26q%3D" + oauthPercentEncode(oauthPercentEncode(v)); }},
      {"JSON-escaped", [](const std::string& v) { return R"({"error":"bad","given":")" + jsonEscaped(v) + "\"}"; }},
      {"JSON inside a JSON string",
       [](const std::string& v) {
         // The value is escaped inside the inner object, then the whole inner object is escaped
         // again, so a quote in the value ends up as three backslashes and a quote.
         return R"({"error":")" + jsonEscaped(R"({"password":")" + jsonEscaped(v) + "\"}") + "\"}";
       }},
      {"JSON with \\u escapes", [](const std::string& v) { return R"({"given":")" + unicodeEscaped(v) + "\"}"; }},
      {"named entities", [](const std::string& v) { return "<p>given " + namedEntities(v) + "</p>"; }},
      {"numeric entities", [](const std::string& v) { return "<p title=\"" + numericEntities(v) + "\">"; }},
      {"an escaped XML element",
       [](const std::string& v) {
         // Escaped twice to match the element's once-escaped tags, so an '&' in the value appears
         // as "&amp;amp;".
         return "&lt;password&gt;" + namedEntities(namedEntities(v)) + "&lt;/password&gt;";
       }},
      {"base64", [](const std::string& v) { return "blob " + base64(v) + " bad"; }},
      {"URL-safe base64", [](const std::string& v) { return "t=" + urlSafe(base64(v)) + ";"; }},
      {"base64 after a user name", [](const std::string& v) { return "Basic " + base64("someone:" + v); }},
      {"a URL's user:password@",
       [](const std::string& v) { return "https://someone:" + oauthPercentEncode(v) + "@h.example/p"; }},
      {"a namespaced element",
       [](const std::string& v) { return "<ns:password>" + namedEntities(v) + "</ns:password>"; }},
      {"an unquoted value with spaces", [](const std::string& v) { return "password: " + v + "\nnext: 1"; }},
      {"a Digest response=",
       [](const std::string& v) {
         // JSON escaping is used for the quoted response, so only quote, backslash and '/' are
         // escaped.
         return R"(Authorization: Digest username="someone", response=")" + jsonEscaped(v) + "\"";
       }},
  };
  return forms;
}

}  // namespace testsupport
