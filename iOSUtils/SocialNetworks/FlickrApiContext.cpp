// Signing the photo service's calls and building their addresses.
#include "iOSUtils/SocialNetworks/FlickrApiContext.h"

#include <openssl/evp.h>

#include "algotest/algotest/algotest_log.h"
#include "platform/OAuthEncoding.h"

namespace {

// Appended to the configured hosts; the login and REST URLs append a query after these paths.
constexpr char KFlickrRestPath[] = "/services/rest/";
constexpr char KFlickrLoginPath[] = "/services/auth/";
constexpr char KFlickrUploadPath[] = "/services/upload/";

// Form-encodes the arguments in map order into a query string.
std::string flickrQuery(const FlickrApiArguments& arguments) {
  return platform::oauthFormEncode(platform::OAuthParameters(arguments.begin(), arguments.end()));
}

}  // namespace

std::string flickrApiSignature(const std::string& sharedSecret, const FlickrApiArguments& arguments) {
  // Secret "S" with arguments {a: 1, b: 2} is hashed as "Sa1b2".
  std::string signed_ = sharedSecret;
  for (const auto& [name, value] : arguments) signed_ += name + value;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // EVP_Digest returns 1 on success and sets size to the digest length, 16 bytes for MD5.
  if (EVP_Digest(signed_.data(), signed_.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    // MD5 is part of every OpenSSL build the program runs on; without it no call can be signed.
    ALGOTEST_LOG_ERROR("MD5 is not available: the call goes unsigned and the service refuses it");
    return {};
  }
  // Each digest byte becomes two lowercase digits, high half first: 0x3A gives "3a".
  static constexpr char KHexDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int index = 0; index < size; ++index) {
    hex.push_back(KHexDigits[digest[index] >> 4]);
    hex.push_back(KHexDigits[digest[index] & 0x0F]);
  }
  return hex;
}

FlickrApiContext::FlickrApiContext(FlickrApiSettings settings) : m_settings(std::move(settings)) {}

FlickrApiArguments FlickrApiContext::signedArguments(FlickrApiArguments arguments) const {
  // The key, and any token, are added before signing so the signature covers them; a caller's
  // api_key is overwritten.
  arguments["api_key"] = apiKey();
  if (!m_authToken.empty()) arguments["auth_token"] = m_authToken;
  // An old signature is removed first; otherwise it would be hashed into the new one.
  arguments.erase("api_sig");
  arguments["api_sig"] = flickrApiSignature(sharedSecret(), arguments);
  return arguments;
}

std::string FlickrApiContext::loginURL(const platform::PropertyList& frobResponse,
                                       const std::string& permission) const {
  const platform::PropertyList& frob = frobResponse["frob"]["_text"];
  // Anything but a non-empty string frob gives an empty URL.
  if (frob.kind() != platform::PropertyList::Kind::String || frob.stringValue().empty()) return {};
  // The sign-in page takes no token: it is what gives one.
  FlickrApiArguments arguments = {{"api_key", apiKey()}, {"frob", frob.stringValue()}, {"perms", permission}};
  arguments["api_sig"] = flickrApiSignature(sharedSecret(), arguments);
  return "https://" + m_settings.loginHost + KFlickrLoginPath + "?" + flickrQuery(arguments);
}

std::string FlickrApiContext::methodURL(const std::string& method, FlickrApiArguments arguments) const {
  // The method is set before signing, so it is covered by the signature.
  arguments["method"] = method;
  return "https://" + m_settings.apiHost + KFlickrRestPath + "?" + flickrQuery(signedArguments(std::move(arguments)));
}

// Uploads carry no query: their signed arguments travel in the form body.
std::string FlickrApiContext::uploadURL() const { return "https://" + m_settings.uploadHost + KFlickrUploadPath; }
