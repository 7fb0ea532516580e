// Pass-phrase AES of whole data objects over the engine's block cipher.
#include "iOSUtils/SocialNetworks/NSData_AES.h"

#include "OpenGL/ToolsUtil/ShaderResourceCipher.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// The padding character handed to both encryptString and decryptString, so that both directions
// complete a partial last block the same way.
constexpr char KAesDataPadding = ' ';
// Used only on the deciphering side: enciphered text is whole blocks of this many bytes, so input
// of 20 bytes, say, is refused.
constexpr size_t KAesDataBlockSize = 16;

// The cipher works on std::string, so bytes are converted by range; every byte value, zero
// included, passes through unchanged.
std::string aesDataBytesAsText(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

std::vector<uint8_t> aesDataTextAsBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

std::vector<uint8_t> AESEncryptWithPassphrase(const std::vector<uint8_t>& data, const std::string& passphrase) {
  return aesDataTextAsBytes(encryptString(aesDataBytesAsText(data), passphrase, KAesDataPadding));
}

std::vector<uint8_t> AESDecryptWithPassphrase(const std::vector<uint8_t>& data, const std::string& passphrase) {
  // Checked before decryptString ever sees the data; both 0 and 32 bytes pass, while 17 is logged
  // and gives an empty vector.
  if (data.size() % KAesDataBlockSize != 0) {
    ALGOTEST_LOG_ERROR("Enciphered data of %zu bytes is not whole %zu-byte blocks; not deciphered", data.size(),
                       KAesDataBlockSize);
    return {};
  }
  return aesDataTextAsBytes(decryptString(aesDataBytesAsText(data), passphrase, KAesDataPadding));
}
