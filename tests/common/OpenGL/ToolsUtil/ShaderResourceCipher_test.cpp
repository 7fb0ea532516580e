// The engine's block cipher: AES-256 per 16-byte block, a chosen padding byte, key padded or cut to 32 bytes.
#include "OpenGL/ToolsUtil/ShaderResourceCipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) text += static_cast<char>(value);
  return text;
}

std::string sequence(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(i);
  return text;
}

// The AES-256 example of FIPS-197, appendix C.3.
const std::string KFipsKey = sequence(32);
const std::string KFipsPlain = bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
const std::string KFipsCipher = bytes({0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf, 0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89});

TEST(ShaderResourceCipher, MatchesTheStandardExampleBlockByBlockWithoutChaining) {
  EXPECT_EQ(encryptString(KFipsPlain, KFipsKey), KFipsCipher);
  EXPECT_EQ(decryptString(KFipsCipher, KFipsKey), KFipsPlain);
  // ECB: every block is deciphered by itself, so equal blocks give equal output.
  EXPECT_EQ(decryptString(KFipsCipher + KFipsCipher, KFipsKey), KFipsPlain + KFipsPlain);
}

TEST(ShaderResourceCipher, LengthsRoundUpToWholeBlocksAndKeepThePadding) {
  const std::string key = "7b3d0e9f2a6c1584d7e0b9c3f5a21e6d";
  EXPECT_EQ(decryptString("", key), "");
  EXPECT_EQ(decryptString(std::string(20, 'x'), key).size(), 32u);

  const std::string text = "attribute vec4 xc;\n";  // 19 bytes
  const std::string enciphered = encryptString(text, key);
  ASSERT_EQ(enciphered.size(), 32u);
  EXPECT_EQ(decryptString(enciphered, key), text + std::string(13, '\0'));

  // Another padding byte completes the last block in its place.
  const std::string spacePadded = encryptString(text, key, ' ');
  EXPECT_EQ(spacePadded.substr(0, 16), enciphered.substr(0, 16));
  EXPECT_EQ(decryptString(spacePadded, key, ' '), text + std::string(13, ' '));
}

TEST(ShaderResourceCipher, KeyIsPaddedWithZeroBytesOrCutTo32Bytes) {
  const std::string text = encryptString("programs_inf.bin", KFipsKey);
  EXPECT_EQ(decryptString(text, "short"), decryptString(text, "short" + std::string(27, '\0')));
  EXPECT_EQ(decryptString(text, KFipsKey + "ignored"), "programs_inf.bin");
}

}  // namespace
