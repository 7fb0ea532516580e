// The nesting count before parsing: rapidxml's grammar for default flags, walked in a loop.
#include "algotest/sysutils/XmlNesting.h"

#include <algorithm>

namespace sysutils {
namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters the parser takes into an element name and into an attribute name.
bool isElementNameChar(char c) { return c != '\0' && !isXmlSpace(c) && c != '/' && c != '>' && c != '?'; }
bool isAttributeNameChar(char c) { return isElementNameChar(c) && c != '!' && c != '<' && c != '='; }

class NestingScan {
 public:
  explicit NestingScan(std::string_view text) : m_text(text.substr(0, text.find('\0'))) {}

  bool deeperThan(int levels) {
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_at = 3;
    int depth = 0;
    while (true) {
      if (depth == 0) {
        skipSpace();
        if (peek(0) != '<') return false;  // the end, or text the parser refuses outside elements
      } else {
        m_at = m_text.find('<', m_at);  // character data runs to the next '<'
        if (m_at == std::string_view::npos) return false;
      }
      if (depth > 0 && peek(1) == '/') {
        if (!closingTag()) return false;
        --depth;
        continue;
      }
      ++m_at;
      switch (peek(0)) {
        case '?':
          if (!skipPast("?>", m_at + 1)) return false;
          break;
        case '!':
          if (!skipMarkup()) return false;
          break;
        default: {
          bool opens = false;
          if (!startTag(opens)) return false;
          if (opens && ++depth > levels) return true;
        }
      }
    }
  }

 private:
  char peek(size_t offset) const { return m_at + offset < m_text.size() ? m_text[m_at + offset] : '\0'; }
  bool startsWith(std::string_view word, size_t offset) const {
    return m_text.substr(std::min(m_at + offset, m_text.size()), word.size()) == word;
  }
  void skipSpace() {
    while (isXmlSpace(peek(0))) ++m_at;
  }
  void skipWhile(bool (*isPart)(char)) {
    while (isPart(peek(0))) ++m_at;
  }

  // Moves past the first `terminator` at or after `from`; false when there is none.
  bool skipPast(std::string_view terminator, size_t from) {
    const size_t found = m_text.find(terminator, std::min(from, m_text.size()));
    if (found == std::string_view::npos) return false;
    m_at = found + terminator.size();
    return true;
  }

  // At "</": the name, spaces and '>'.
  bool closingTag() {
    m_at += 2;
    skipWhile(isElementNameChar);
    skipSpace();
    if (peek(0) != '>') return false;
    ++m_at;
    return true;
  }

  // At the '!' of a comment, a CDATA section, a document type or another "<!...>".
  bool skipMarkup() {
    if (peek(1) == '-' && peek(2) == '-') return skipPast("-->", m_at + 3);
    if (startsWith("[CDATA[", 1)) return skipPast("]]>", m_at + 8);
    if (startsWith("DOCTYPE", 1) && isXmlSpace(peek(8))) return skipDocumentType();
    return skipPast(">", m_at + 1);
  }

  // The document type runs to the first '>' outside square brackets, which nest.
  bool skipDocumentType() {
    m_at += 9;
    while (peek(0) != '>') {
      if (peek(0) == '\0') return false;
      if (peek(0) != '[') {
        ++m_at;
        continue;
      }
      ++m_at;
      for (int brackets = 1; brackets > 0; ++m_at) {
        if (peek(0) == '\0') return false;
        if (peek(0) == '[') ++brackets;
        if (peek(0) == ']') --brackets;
      }
    }
    ++m_at;
    return true;
  }

  // At the name of a start tag: the name, the attributes with their quoted values, then '>' (the
  // element opens a level) or "/>".
  bool startTag(bool& opens) {
    const size_t name = m_at;
    skipWhile(isElementNameChar);
    if (m_at == name) return false;
    skipSpace();
    while (isAttributeNameChar(peek(0))) {
      skipWhile(isAttributeNameChar);
      skipSpace();
      if (peek(0) != '=') return false;
      ++m_at;
      skipSpace();
      const char quote = peek(0);
      if (quote != '"' && quote != '\'') return false;
      if (!skipPast(std::string_view(&quote, 1), m_at + 1)) return false;
      skipSpace();
    }
    opens = peek(0) == '>';
    if (opens) {
      ++m_at;
      return true;
    }
    if (peek(0) != '/' || peek(1) != '>') return false;
    m_at += 2;
    return true;
  }

  std::string_view m_text;
  size_t m_at = 0;
};

}  // namespace

bool xmlNestsDeeperThan(std::string_view text, int levels) { return NestingScan(text).deeperThan(levels); }

}  // namespace sysutils
