// The operating system's name from os-release text, quoted or not.
#include "platform/OsRelease.h"

#include <gtest/gtest.h>

namespace {

TEST(OsReleaseTest, PrettyNameIsTheValueAsTheShellReadsIt) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A key counts only as a whole name at a line's start, so "XPRETTY_NAME" is skipped. That text,
  // like empty text, gives the empty string. Inside double quotes, escaped quotes and backslashes
  // lose their backslash.
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
      {"PRETTY_NAME=Unquoted\n", "Unquoted"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ there\"\n", "Say \"hi\" \\ there"},
      {"PRETTY_NAME=\"\"\n", ""},
      {"NAME=Debian\nXPRETTY_NAME=\"not this\"\n", ""},
      {"", ""},
  };
  // Streaming the text names the failing case.
  for (const Case& c : cases) EXPECT_EQ(platform::osReleasePrettyName(c.text), c.expected) << c.text;
}

}  // namespace
