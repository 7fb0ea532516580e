// The error log: one formatted write per line so lines of different threads never interleave.
#include "algotest/algotest/algotest_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace algotest {
namespace {

constexpr size_t KLineBufferSize = 2048;
constexpr size_t KMaxPrefixLength = 255;
constexpr size_t KMaxLineLength = 2046;

// Whether each form has printed the dropped-messages notice (unsynchronised: at worst twice).
bool g_cFormNoticePrinted = false;
bool g_platformFormNoticePrinted = false;

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// True when the message is dropped (the notice is printed the first time for this form).
bool dropMessage(const char* format, bool& noticePrinted) {
  if (!startsWith(format, "TODO:") && !startsWith(format, "ImgProvider:")) return false;
  if (!noticePrinted) {
    std::fprintf(stderr, "%s\n", "SOME ERROR MESSAGES ARE NOT DISPLAYED. CHECK algotest_log (isErrorEnabled) FOR DETAILS.");
    noticePrinted = true;
  }
  return true;
}

void writeLine(const char* file, int line, const char* function, const char* format, va_list arguments) {
  const char* slash = std::strrchr(file, '/');
  const char* fileName = slash ? slash + 1 : file;

  char buffer[KLineBufferSize];
  std::snprintf(buffer, KLineBufferSize, "%s(%d) %s: ", fileName, line, function);
  size_t length = std::strlen(buffer);
  if (length > KMaxPrefixLength) length = KMaxPrefixLength;
  buffer[length] = '\0';

  std::vsnprintf(buffer + length, KMaxLineLength + 1 - length, format, arguments);
  std::fprintf(stderr, "%s\n", buffer);
}

// The platform form's "%@" takes a C string; "%%@" stays a literal percent sign followed by "@".
std::string bridgePlatformFormat(const char* format) {
  std::string bridged;
  for (const char* c = format; *c; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      bridged += "%%";
      ++c;
    } else if (c[0] == '%' && c[1] == '@') {
      bridged += "%s";
      ++c;
    } else {
      bridged += *c;
    }
  }
  return bridged;
}

}  // namespace

void logError(const char* file, int line, const char* function, const char* format, ...) {
  if (dropMessage(format, g_cFormNoticePrinted)) return;
  va_list arguments;
  va_start(arguments, format);
  writeLine(file, line, function, format, arguments);
  va_end(arguments);
}

void logError(const char* file, int line, const char* function, PlatformString format, ...) {
  if (dropMessage(format.utf8, g_platformFormNoticePrinted)) return;
  const std::string bridged = bridgePlatformFormat(format.utf8);
  va_list arguments;
  va_start(arguments, format);
  writeLine(file, line, function, bridged.c_str(), arguments);
  va_end(arguments);
}

}  // namespace algotest
