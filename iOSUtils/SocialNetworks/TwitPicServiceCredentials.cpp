// The photo service's credentials: the letter-pair encoding, deciphering and cleaning.
#include "iOSUtils/SocialNetworks/TwitPicService.h"

#include <algorithm>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/NSData_AES.h"
#include "iOSUtils/SocialNetworks/Utf8Text.h"
#include "platform/Presets.h"

// Each pair of letters is one byte, with the first letter as its high half: "AB" gives 0x01 and
// "PP" gives 0xFF. "ABC" gives one byte with the C ignored, and "AQ" gives nothing, since Q lies
// 16 past A.
std::optional<std::vector<uint8_t>> TwitPicService::fromAHexEncoded(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = text[i] - 'A', low = text[i + 1] - 'A';
    if (high < 0 || high > 15 || low < 0 || low > 15) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

std::optional<std::string> TwitPicService::textFromDecipheredCredential(const std::vector<uint8_t>& deciphered) {
  std::string text(deciphered.begin(), std::find(deciphered.begin(), deciphered.end(), 0));
  // Leading line feeds and tabs are kept, and the cut falls at the first one after other text, so
  // "\nab\tcd" keeps "\nab"; a text made only of these characters stays whole.
  const size_t firstOther = text.find_first_not_of("\n\t");
  if (firstOther != std::string::npos) {
    const size_t cut = text.find_first_of("\n\t", firstOther);
    if (cut != std::string::npos) text.resize(cut);
  }
  // Only spaces at the end are removed: "ab  " becomes "ab", and a text of spaces alone becomes
  // empty.
  const size_t lastKept = text.find_last_not_of(' ');
  text.resize(lastKept == std::string::npos ? 0 : lastKept + 1);
  if (!isValidUtf8(text)) return std::nullopt;
  return text;
}

namespace {

// One credential of the presets' "TData", deciphered and cleaned; nothing when it is missing or
// does not read. Never logged: the values are secrets.
std::optional<std::string> twitPicCredential(const platform::PropertyList& credentials, const char* key,
                                             const std::string& passPhrase) {
  // A text that is not in the letter-pair encoding yields nothing and is never deciphered.
  const std::optional<std::vector<uint8_t>> enciphered =
      TwitPicService::fromAHexEncoded(credentials[key].stringValue());
  if (!enciphered) return std::nullopt;
  return TwitPicService::textFromDecipheredCredential(AESDecryptWithPassphrase(*enciphered, passPhrase));
}

}  // namespace

// Each early refusal has already shown its alert when it returns false. A credential that does not
// read is kept as null, and the upload still goes ahead.
bool TwitPicService::Autentificate() {
  const platform::PropertyList credentials = g_presets.value(KCredentialsKey);
  // Without the credentials the service would only refuse the upload, after the photo travelled.
  if (credentials.kind() != platform::PropertyList::Kind::Dictionary) {
    failWithoutRequest("the presets hold no credentials (\"TData\")");
    return false;
  }
  if (m_settings.userNamePassPhrase.empty() || m_settings.passwordPassPhrase.empty()) {
    failWithoutRequest("the pass phrases of the credentials are not set");
    return false;
  }
  m_username = twitPicCredential(credentials, KUserNameKey, m_settings.userNamePassPhrase);
  m_password = twitPicCredential(credentials, KPasswordKey, m_settings.passwordPassPhrase);
  return PostImage();
}
