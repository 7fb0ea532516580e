// AES-256-ECB of the shader resources and the program's data through OpenSSL's EVP interface.
#include "OpenGL/ToolsUtil/ShaderResourceCipher.h"

#include "algotest/algotest/algotest_log.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr size_t KBlockSize = 16;
constexpr size_t KKeySize = 32;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Runs every block of text, padded to whole blocks, through the cipher in one direction.
// OpenSSL failing on a valid key and whole blocks is a broken invariant, not bad input.
std::string runBlocks(const std::string& text, const std::string& key, char paddingByte, bool encipher) {
  std::array<unsigned char, KKeySize> keyBytes{};
  std::memcpy(keyBytes.data(), key.data(), std::min(key.size(), KKeySize));

  std::string blocks = text;
  blocks.resize((text.size() + KBlockSize - 1) / KBlockSize * KBlockSize, paddingByte);
  std::string output(blocks.size(), '\0');
  if (blocks.empty()) return output;

  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
  int written = 0;
  const bool ok = context && EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, keyBytes.data(), nullptr,
                                               encipher ? 1 : 0) == 1 &&
                  EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
                  EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                                   reinterpret_cast<const unsigned char*>(blocks.data()),
                                   static_cast<int>(blocks.size())) == 1 &&
                  static_cast<size_t>(written) == blocks.size();
  if (!ok) {
    algotest::logError(__FILE__, __LINE__, __func__, "AES-256-ECB failed on %zu bytes", blocks.size());
    std::abort();
  }
  return output;
}

}  // namespace

std::string decryptString(const std::string& text, const std::string& key, char paddingByte) {
  return runBlocks(text, key, paddingByte, false);
}

std::string encryptString(const std::string& text, const std::string& key, char paddingByte) {
  return runBlocks(text, key, paddingByte, true);
}
