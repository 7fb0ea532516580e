// Statistics values: assignment forms, truth, counting in the value's own type, and which events are sent.
#include "OpenGL/Tools/StatParam.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// One case: a value with the text and format it holds, and the text and format expected after one
// ++.
struct Counted {
  StatParam before;
  const char* value;
  const char* format;
  const char* countedValue;
  const char* countedFormat;
};

// Each assignment sets both the text and the format code for its type, and ++ counts in that same
// type.
TEST(StatParam, AssignmentsKeepTextAndCodeAndCountInTheirOwnType) {
  StatParam yes, flt, dbl, integer, unsignedInt, longValue, unsignedLongLong;
  yes = true;
  flt = 2.5f;
  dbl = 0.125;
  integer = -7;
  // This is the largest 32-bit unsigned value, so ++ wraps it to 0 and the format stays "%u".
  unsignedInt = 4294967295u;
  longValue = 12L;
  unsignedLongLong = 5ULL;
  // Floats and doubles show two decimals (0.125 shows as "0.12", and 1.125 as "1.12"); true shows
  // "YES" but counts as 1, so ++ gives the int 2; texts made with withText are read by their
  // format ("ff" as hex is 255) and come back as decimal "%d".
  const std::vector<Counted> cases = {
      {yes, "YES", "%b", "2", "%d"},
      {flt, "2.50", "%f", "3.50", "%f"},
      {dbl, "0.12", "%lf", "1.12", "%lf"},
      {integer, "-7", "%d", "-6", "%d"},
      {unsignedInt, "4294967295", "%u", "0", "%u"},
      {longValue, "12", "%l", "13", "%l"},
      {unsignedLongLong, "5", "%llu", "6", "%llu"},
      {StatParam::withText("ff", "%x"), "ff", "%x", "256", "%d"},
      {StatParam::withText("-3", "%h"), "-3", "%h", "-2", "%d"},
  };
  // Taken by value, so the ++ changes this copy and leaves the list untouched.
  for (Counted c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.before.value(), c.value);
    EXPECT_EQ(c.before.format(), c.format);
    c.before++;
    EXPECT_EQ(c.before.value(), c.countedValue);
    EXPECT_EQ(c.before.format(), c.countedFormat);
  }
  StatParam no;
  no = false;
  no++;
  EXPECT_EQ(no.value(), "1") << "a false flag counts as 0";
}

// Text truth is case-sensitive: only the exact "NO" and the empty text are false; numbers are
// false only at zero.
TEST(StatParam, TruthOfTextsAndNumbers) {
  StatParam text;
  text = "NO";
  EXPECT_FALSE(static_cast<bool>(text));
  text = "no";
  EXPECT_TRUE(static_cast<bool>(text));
  text = "";
  EXPECT_FALSE(static_cast<bool>(text));
  StatParam zero;
  zero = 0.0f;
  EXPECT_FALSE(static_cast<bool>(zero));
  zero = 3;
  EXPECT_TRUE(static_cast<bool>(zero));
}

// A plain text refuses ++ with error code 3 and keeps its value; a text its format cannot read, or
// an empty text read as "%f", throws the same error type on ++ or on conversion to bool.
TEST(StatParam, TextValuesAndUnreadableNumbersRefuseToCount) {
  StatParam text;
  text = "brush";
  try {
    text++;
    FAIL() << "a text value was counted";
  } catch (const PEDataConversionError& error) {
    EXPECT_EQ(error.code(), 3);
  }
  EXPECT_EQ(text.value(), "brush");
  StatParam broken = StatParam::withText("abc", "%d");
  EXPECT_THROW(broken++, PEDataConversionError);
  EXPECT_THROW(static_cast<void>(static_cast<bool>(StatParam::withText("", "%f"))), PEDataConversionError);
}

// Every assignment formats into its own buffer, so values assigned on two threads at once keep
// their own text.
TEST(StatParam, ConcurrentAssignmentsKeepTheirOwnText) {
  // Four threads, each assigning 2000 floats. Every value is below 2^24, so it is an exact float
  // and its text must be exactly the integer followed by ".00".
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &mismatches] {
      for (int i = 0; i < 2000; ++i) {
        StatParam value;
        value = static_cast<float>(t * 10000 + i);
        if (value.value() != std::to_string(t * 10000 + i) + ".00") ++mismatches[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
