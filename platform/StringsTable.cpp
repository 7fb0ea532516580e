// A small reader of strings tables.
#include "platform/StringsTable.h"

#include <cstdlib>
#include <optional>

#include "algotest/algotest/algotest_log.h"

namespace platform {
namespace {

// Writes the code point as one to three UTF-8 bytes. For example, 0xE9 gives 0xC3 (0xC0 | 0xE9 >>
// 6) and then 0xA9 (0x80 | 0x29). The only caller passes four hex digits, so the value never
// exceeds 0xFFFF.
void appendUtf8(std::string& out, unsigned codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xc0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (codePoint & 0x3f));
  }
}

// Holds a reference to the text, so the text must outlive the parser. The cursor m_at only ever
// moves forward.
class Parser {
 public:
  explicit Parser(const std::string& text) : m_text(text) {}

  // Skips whitespace and comments; false at an unterminated comment.
  bool skipSpace() {
    while (m_at < m_text.size()) {
      const char c = m_text[m_at];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++m_at;
      } else if (m_text.compare(m_at, 2, "//") == 0) {
        const size_t end = m_text.find('\n', m_at);
        m_at = end == std::string::npos ? m_text.size() : end;
      } else if (m_text.compare(m_at, 2, "/*") == 0) {
        const size_t end = m_text.find("*/", m_at + 2);
        if (end == std::string::npos) return false;
        m_at = end + 2;
      } else {
        return true;
      }
    }
    return true;
  }

  bool atEnd() const { return m_at >= m_text.size(); }

  // Moves past the character only when it matches, so a failed take leaves the cursor where it
  // was.
  bool take(char expected) {
    if (m_at < m_text.size() && m_text[m_at] == expected) {
      ++m_at;
      return true;
    }
    return false;
  }

  std::optional<std::string> quoted() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (m_at < m_text.size()) {
      const char c = m_text[m_at++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (m_at >= m_text.size()) return std::nullopt;
      const char escape = m_text[m_at++];
      switch (escape) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'u': case 'U': {
          if (m_at + 4 > m_text.size()) return std::nullopt;
          const std::string digits = m_text.substr(m_at, 4);
          char* end = nullptr;
          const unsigned long codePoint = std::strtoul(digits.c_str(), &end, 16);
          if (*end != '\0') return std::nullopt;
          appendUtf8(out, static_cast<unsigned>(codePoint));
          m_at += 4;
          break;
        }
        default: out += escape;
      }
    }
    return std::nullopt;
  }

  // Counts the newlines before the cursor. This scans the text once and is only used for the error
  // log.
  int line() const {
    int count = 1;
    for (size_t i = 0; i < m_at && i < m_text.size(); ++i) count += m_text[i] == '\n';
    return count;
  }

 private:
  const std::string& m_text;
  size_t m_at = 0;
};

}  // namespace

// Reads entries of the form key, '=', value, ';', with space or comments allowed between them.
// Empty or all-comment text gives an empty map and logs nothing.
std::map<std::string, std::string> parseStringsTable(const std::string& text, const std::string& fileName) {
  std::map<std::string, std::string> pairs;
  Parser parser(text);
  bool damaged = false;
  while (!damaged) {
    if (!parser.skipSpace()) {
      damaged = true;
      break;
    }
    if (parser.atEnd()) break;
    const auto key = parser.quoted();
    damaged = !key || !parser.skipSpace() || !parser.take('=') || !parser.skipSpace();
    if (damaged) break;
    const auto value = parser.quoted();
    damaged = !value || !parser.skipSpace() || !parser.take(';');
    // Plain assignment, so when a key appears twice the later value wins. A damaged entry adds
    // nothing.
    if (!damaged) pairs[*key] = *value;
  }
  if (damaged) {
    ALGOTEST_LOG_ERROR("Strings table %s is damaged at line %d; the entries after it are ignored", fileName.c_str(),
                       parser.line());
  }
  return pairs;
}

}  // namespace platform
