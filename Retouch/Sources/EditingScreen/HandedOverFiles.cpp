// Files handed to the program from outside.
#include "Retouch/Sources/EditingScreen/HandedOverFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"

namespace handed_over_files {
namespace {

namespace fs = std::filesystem;

constexpr char KFileScheme[] = "file";
constexpr char KLocalHost[] = "localhost";

fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : result;
}

bool equalIgnoringCase(const std::string& text, const std::string& other) {
  if (text.size() != other.size()) return false;
  for (size_t index = 0; index < text.size(); ++index) {
    if (std::tolower(static_cast<unsigned char>(text[index])) != std::tolower(static_cast<unsigned char>(other[index])))
      return false;
  }
  return true;
}

// The scheme of a URL ("letter *(letter / digit / '+' / '-' / '.') ':'"); none for a text that
// does not begin with one.
std::optional<std::string> urlScheme(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
  for (size_t index = 1; index < text.size(); ++index) {
    const unsigned char character = static_cast<unsigned char>(text[index]);
    if (character == ':') return text.substr(0, index);
    if (!std::isalnum(character) && character != '+' && character != '-' && character != '.') return std::nullopt;
  }
  return std::nullopt;
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// The text with each "%XY" replaced by its byte; none when a '%' is not followed by two hex
// digits or a byte decodes to NUL, which no file name holds.
std::optional<std::string> percentDecoded(const std::string& text) {
  std::string decoded;
  for (size_t index = 0; index < text.size(); ++index) {
    if (text[index] != '%') {
      decoded += text[index];
      continue;
    }
    const int high = index + 2 < text.size() ? hexValue(text[index + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[index + 2]) : -1;
    if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    index += 2;
  }
  return decoded;
}

// The decoded path of a URL of the file scheme (the text after "file:"): "/path", "///path" or
// "//localhost/path"; empty for a file on another host or a malformed path.
std::string pathOfFileUrl(std::string rest) {
  if (rest.rfind("//", 0) == 0) {
    const size_t pathStart = rest.find('/', 2);
    if (pathStart == std::string::npos) return {};
    const std::string host = rest.substr(2, pathStart - 2);
    if (!host.empty() && !equalIgnoringCase(host, KLocalHost)) return {};
    rest.erase(0, pathStart);
  }
  if (rest.empty() || rest[0] != '/') return {};
  // A query or a fragment is no part of the file's name.
  rest.erase(std::min(rest.find_first_of("?#"), rest.size()));
  return percentDecoded(rest).value_or(std::string());
}

}  // namespace

std::string filePathOfURL(const std::string& url) {
  // An absolute path is a path, whatever its names hold ("a://b" included).
  if (!url.empty() && url[0] == '/') return url;
  const std::optional<std::string> scheme = urlScheme(url);
  if (!scheme) return url;
  if (!equalIgnoringCase(*scheme, KFileScheme)) return {};
  return pathOfFileUrl(url.substr(scheme->size() + 1));
}

bool isExistingRegularFile(const std::string& url) {
  const std::string path = filePathOfURL(url);
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

bool isInboxCopy(const std::string& path) {
  const fs::path inbox = resolved(fs::path(platform::temporaryFolder()) / KInboxFolderName);
  const fs::path file = resolved(path);
  const fs::path relative = file.lexically_relative(inbox);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

void deleteIfInboxCopy(const std::string& path) {
  if (!isInboxCopy(path)) return;
  std::error_code error;
  if (!fs::remove(path, error) || error)
    ALGOTEST_LOG_ERROR("Cannot delete source imported file (%s). Error message: %s", path.c_str(),
                       error ? error.message().c_str() : "no such file");
}

}  // namespace handed_over_files
