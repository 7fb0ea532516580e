// The engine exception and its one-line report on standard error.
#include "algotest/sysutils/TCommonException.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace sysutils {

TCommonException::TCommonException(std::string text_, int code_) : text(std::move(text_)), code(code_) {
  char systemMessage[256] = "";
  if (code > 0) {
    // The GNU variant returns the message, which may or may not live in the buffer.
    const char* message = strerror_r(code, systemMessage, sizeof systemMessage);
    std::fprintf(stderr, "Common 4 EXCEPTION(%d) %s %s\n", code, text.c_str(), message);
  } else {
    std::fprintf(stderr, "Common 4 EXCEPTION(%d) %s \n", code, text.c_str());
  }
  std::fflush(stderr);
}

TCommonException::TCommonException(Silent, std::string text_, int code_)
    : text(std::move(text_)), code(code_) {}

}  // namespace sysutils
