// Lets a test run under a program name of its own, or under none, the tests' own name back when it ends.
#pragma once

#include <string>

#include "platform/ProgramName.h"

class ProgramNameTestApi {
 public:
  // The name every test executable fixes before its tests run (tests/support/UserFolders.cpp).
  static constexpr char KTestsProgramName[] = "mendora";

  // While it lives the process has the given name, or none when it is empty; then the tests' own.
  class ScopedName {
   public:
    explicit ScopedName(const std::string& name) {
      platform::ProgramName::forget();
      if (!name.empty()) platform::ProgramName::fix(name);
    }
    ~ScopedName() {
      platform::ProgramName::forget();
      platform::ProgramName::fix(KTestsProgramName);
    }
    ScopedName(const ScopedName&) = delete;
    ScopedName& operator=(const ScopedName&) = delete;
  };
};
