// Base64: the standard vectors both ways, and the texts and capacities the decoder refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Sessions/Base64.h"

namespace {

struct Vector {
  const char* bytes;
  const char* text;
};

// Each 3 bytes become 4 characters; a last group of 1 or 2 bytes is padded with "==" or "=", so
// "f" becomes "Zg==".
const Vector KVectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                           {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  for (const Vector& vector : KVectors) {
    const unsigned long length = std::strlen(vector.bytes);
    // 16 characters hold the longest text of 8 plus its terminator. The return value counts
    // characters without the terminator, and STREQ needs the text to be terminated.
    char text[16] = {};
    ASSERT_EQ(base64_encode(reinterpret_cast<const unsigned char*>(vector.bytes), length, text, sizeof text),
              std::strlen(vector.text));
    EXPECT_STREQ(text, vector.text);

    // Preset to 99 so the test can tell that the length was written. The allocating overload's
    // result is released with free.
    unsigned long decodedLength = 99;
    unsigned char* decoded = base64_decode(vector.text, std::strlen(vector.text), &decodedLength);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded), decodedLength), vector.bytes);
    std::free(decoded);

    unsigned char buffer[8];
    // The buffer overload is given exactly the decoded length as its capacity and returns the
    // number of bytes written.
    EXPECT_EQ(base64_decode(vector.text, std::strlen(vector.text), buffer, length), length);
    EXPECT_EQ(std::memcmp(buffer, vector.bytes, length), 0);
  }
}

TEST(Base64Test, EveryByteValueSurvivesTheRoundTrip) {
  unsigned char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
  char text[344];
  // 256 bytes form 86 groups of up to 3, so 86 * 4 = 344 characters, and a capacity of exactly 344
  // is accepted.
  ASSERT_EQ(base64_encode(bytes, 256, text, sizeof text), 344u);
  unsigned char decoded[256];
  ASSERT_EQ(base64_decode(text, 344, decoded, sizeof decoded), 256u);
  EXPECT_EQ(std::memcmp(decoded, bytes, 256), 0);
}

TEST(Base64Test, RefusesTooSmallBuffersWithoutWriting) {
  char text[7] = "xxxxxx";
  // "foob" needs 8 characters plus a terminator, so a capacity of 7 is refused and the text is
  // left as it was. "Zm9v" holds 3 bytes, so a capacity of 2 is refused and out is left as it was.
  EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>("foob"), 4, text, 7), 0u);
  EXPECT_STREQ(text, "xxxxxx");
  unsigned char out[2] = {7, 7};
  EXPECT_EQ(base64_decode("Zm9v", 4, out, 2), 0u);
  EXPECT_EQ(out[0], 7);
}

TEST(Base64Test, RefusesMalformedTexts) {
  // Lengths that are not a multiple of 4, a character outside the alphabet, padding inside or
  // before the data, padding followed by more data, and padding alone. Every overload refuses them
  // and leaves the length untouched.
  for (const char* text : {"Zm9", "Zm9vY", "Zm*v", "Z=9v", "Zm=v", "=Zm9", "Zg==Zg==", "===="}) {
    unsigned long length = 77;
    EXPECT_EQ(base64_decode(text, std::strlen(text), &length), nullptr) << text;
    EXPECT_EQ(length, 77u);
    unsigned char out[16] = {};
    EXPECT_EQ(base64_decode(text, std::strlen(text), out, sizeof out), 0u) << text;
    EXPECT_EQ(base64_decoded_length(text, std::strlen(text)), -1) << text;
  }
}

}  // namespace
