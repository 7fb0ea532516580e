// Pass-phrase AES of whole data objects: the standard block, space padding, the key rule and
// data that was never enciphered whole.
#include "iOSUtils/SocialNetworks/NSData_AES.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AesDataBytes = std::vector<uint8_t>;

// Builds count bytes rising from first, each cut to 8 bits by the cast; for example ('a', 17)
// gives the letters a through q.
AesDataBytes aesDataSequence(int first, int count) {
  AesDataBytes bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(first + i));
  return bytes;
}

// Copies the text's bytes only, with no terminating zero.
AesDataBytes aesDataText(const std::string& text) { return AesDataBytes(text.begin(), text.end()); }

TEST(NSDataAES, EnciphersTheStandardBlockWithThePassPhraseBytesAsKey) {
  // FIPS 197, appendix C.3: key 00 01 .. 1f, plain text 00 11 .. ff.
  const AesDataBytes keyBytes = aesDataSequence(0, 32);
  // The pass phrase carries the 32 key bytes unchanged, so by the key rule the key is exactly 00
  // through 1f.
  const std::string passphrase(keyBytes.begin(), keyBytes.end());
  AesDataBytes plain;
  // i * 0x11 for i from 0 to 15 gives 00, 11, 22 and so on up to ff.
  for (int i = 0; i < 16; ++i) plain.push_back(static_cast<uint8_t>(i * 0x11));
  const AesDataBytes cipher = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                               0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};

  EXPECT_EQ(AESEncryptWithPassphrase(plain, passphrase), cipher);
  EXPECT_EQ(AESDecryptWithPassphrase(cipher, passphrase), plain);
}

TEST(NSDataAES, CompletesAPartialLastBlockWithSpacesThatDecipheringKeeps) {
  const std::string passphrase = "credentials pass phrase";
  const AesDataBytes whole = aesDataSequence('a', 16);
  // Data that fills whole blocks gets no padding, so 16 bytes stay 16.
  EXPECT_EQ(AESEncryptWithPassphrase(whole, passphrase).size(), 16u);

  // Seventeen bytes, a to q, are one full block plus one byte, so the second block must be q
  // followed by 15 spaces.
  const AesDataBytes seventeen = aesDataSequence('a', 17);
  const AesDataBytes enciphered = AESEncryptWithPassphrase(seventeen, passphrase);
  ASSERT_EQ(enciphered.size(), 32u);
  // Without chaining the first block is the 16-byte data's own.
  EXPECT_EQ(AesDataBytes(enciphered.begin(), enciphered.begin() + 16), AESEncryptWithPassphrase(whole, passphrase));
  const AesDataBytes secondBlock(enciphered.begin() + 16, enciphered.end());
  // Deciphering that block on its own gives back its padded text, so each block stands alone.
  EXPECT_EQ(AESDecryptWithPassphrase(secondBlock, passphrase), aesDataText("q" + std::string(15, ' ')));

  AesDataBytes padded = seventeen;
  // Deciphering keeps the spaces, so all 32 bytes come back, padding included.
  padded.resize(32, ' ');
  EXPECT_EQ(AESDecryptWithPassphrase(enciphered, passphrase), padded);
}

TEST(NSDataAES, KeyIsTheFirst32BytesOfThePassPhraseCompletedWithZeros) {
  const AesDataBytes data = aesDataText("user:someone password:secret");
  // Exactly 32 characters, so whatever follows them is ignored.
  const std::string first32 = "0123456789abcdefghijklmnopqrstuv";
  EXPECT_EQ(AESEncryptWithPassphrase(data, first32 + "x"), AESEncryptWithPassphrase(data, first32 + "y"));
  EXPECT_EQ(AESEncryptWithPassphrase(data, first32 + "x"), AESEncryptWithPassphrase(data, first32));

  // Completing 25 bytes with zeros matches 7 explicit zero bytes, but a non-zero 26th byte gives a
  // different key.
  const std::string twentyFive = first32.substr(0, 25);
  EXPECT_EQ(AESEncryptWithPassphrase(data, twentyFive),
            AESEncryptWithPassphrase(data, twentyFive + std::string(7, '\0')));
  EXPECT_NE(AESEncryptWithPassphrase(data, twentyFive), AESEncryptWithPassphrase(data, twentyFive + "z"));
}

TEST(NSDataAES, EmptyDataStaysEmptyAndPartialBlocksAreNotDeciphered) {
  EXPECT_TRUE(AESEncryptWithPassphrase({}, "phrase").empty());
  EXPECT_TRUE(AESDecryptWithPassphrase({}, "phrase").empty());
  // Lengths that are not a multiple of 16 decipher to empty data.
  for (int length : {1, 15, 17, 31}) {
    EXPECT_TRUE(AESDecryptWithPassphrase(aesDataSequence(1, length), "phrase").empty()) << length << " bytes";
  }
}

}  // namespace
