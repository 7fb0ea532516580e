// The single error log of the engine and the screens: "<file>(<line>) <function>: <message>" on stderr.
#pragma once

namespace algotest {

// The screens' form of a format text. It takes the same placeholders as the C form and,
// in addition, "%@" for an object's description, passed as a UTF-8 C string.
struct PlatformString {
  const char* utf8;
};

// Messages whose format begins with "TODO:" or "ImgProvider:" are dropped; the first dropped
// message of each form prints a one-time notice instead.
void logError(const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void logError(const char* file, int line, const char* function, PlatformString format, ...);

}  // namespace algotest

#define ALGOTEST_LOG_ERROR(...) ::algotest::logError(__FILE__, __LINE__, __func__, __VA_ARGS__)
