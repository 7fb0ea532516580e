// Test executables' language: English, whatever the language of the person running them. The
// program reads its language from the environment on every look-up (LANGUAGE first), and the
// programs a test starts inherit it, so a test that checks an English text holds under any
// desktop language; a test of another language sets LANGUAGE for its own length (in-process or in
// the child's environment). Every test executable gets this source (see mendora_test_area).
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FixedLanguageEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    setenv("LANGUAGE", "en", 1);
    // The C library, fontconfig and the libraries under the UI layer read the locale variables:
    // one locale for every run, with UTF-8 text.
    setenv("LC_ALL", "C.UTF-8", 1);
  }
};

testing::Environment* const g_fixedLanguage = testing::AddGlobalTestEnvironment(new FixedLanguageEnvironment);

}  // namespace
