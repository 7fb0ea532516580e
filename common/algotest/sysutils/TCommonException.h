// The engine's exception: a text and an error number (a POSIX errno or 0).
#pragma once

#include <string>

namespace sysutils {

class TCommonException {
 public:
  // Reports itself on standard error: "Common 4 EXCEPTION(<code>) <text> <system message>".
  TCommonException(std::string text, int code);

  std::string text;
  int code = 0;

 protected:
  struct Silent {};
  // For exceptions that are part of normal control flow and must not be reported.
  TCommonException(Silent, std::string text, int code);
};

// Tag types that name the kind of a TException.
struct CDeadlock {};

template <class Kind>
class TException : public TCommonException {
 public:
  TException() : TCommonException(Silent{}, std::string(), 0) {}
};

}  // namespace sysutils
