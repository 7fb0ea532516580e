// Parsing of the shader resource index.
#include "OpenGL/ToolsUtil/ShadersManager.h"

#include "algotest/algotest/algotest_log.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Padding left by the cipher's block size: white space or zero bytes.
bool isPadding(char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)); }

// The next white-space-separated token from position, or nothing at the end of the text.
std::optional<std::string> nextToken(const std::string& text, size_t& position) {
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
  // Only white space was left; zero bytes are not white space, so init stops on padding with
  // onlyPaddingFrom before calling here.
  if (position == text.size()) return std::nullopt;
  const size_t start = position;
  while (position < text.size() && !std::isspace(static_cast<unsigned char>(text[position]))) ++position;
  // position is left on the blank after the token, where the next call resumes.
  return text.substr(start, position - start);
}

// Nothing for a missing or empty token or one with characters after the digits ("12a"); a leading
// sign passes strtol, so "-3" parses and init rejects it.
std::optional<long> parseOffset(const std::optional<std::string>& token) {
  if (!token || token->empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(token->c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return value;
}

bool onlyPaddingFrom(const std::string& text, size_t position) {
  for (; position < text.size(); ++position) {
    if (!isPadding(text[position])) return false;
  }
  return true;
}

}  // namespace

ShadersManager::ShadersManager(const std::string& index, const std::string& data) { init(index, data); }

bool ShadersManager::init(const std::string& index, const std::string& data) {
  if (index.empty() || data.empty()) return false;
  size_t position = 0;
  // Stops once only block padding remains: "a.vsh 0 10\n\0\0" ends after one triple.
  while (!onlyPaddingFrom(index, position)) {
    const std::optional<std::string> name = nextToken(index, position);
    const std::optional<long> start = parseOffset(nextToken(index, position));
    const std::optional<long> end = parseOffset(nextToken(index, position));
    // A triple cut short by the end of the index also lands here.
    if (!name || !start || !end) {
      algotest::logError(__FILE__, __LINE__, "init", "Error : failed read data");
      std::abort();
    }
    // The range must lie inside data; end may equal data.size() and start may equal end, giving an
    // empty source: with 100 bytes, "x 90 100" passes and "x 90 101" aborts.
    if (*start < 0 || *end < *start || static_cast<size_t>(*end) > data.size()) {
      algotest::logError(__FILE__, __LINE__, "init", "Error : shader %s has the range [%ld, %ld) in %zu bytes of data",
                         name->c_str(), *start, *end, data.size());
      algotest::logError(__FILE__, __LINE__, "init", "Error : failed read data");
      std::abort();
    }
    // A repeated name overwrites the earlier source.
    m_sources[*name] = data.substr(*start, *end - *start);
  }
  return true;
}

// Returns a copy of the stored source.
std::string ShadersManager::getShaderData(const std::string& name) const {
  const auto found = m_sources.find(name);
  if (found != m_sources.end()) return found->second;
  algotest::logError(__FILE__, __LINE__, "getShaderData", "Shader %s not found.", name.c_str());
  return {};
}
