// Finding the secrets of a request in its headers, URL, body and form parts.
#include "platform/HttpClientSecrets.h"

#include "platform/OAuthEncoding.h"
#include "platform/SecretMasking.h"

#include <glib.h>

#include <curl/curl.h>

#include <optional>

namespace platform {

namespace {

// The value, and what it decodes to with "+" read as itself and as a space.
void addAsWrittenAndDecoded(std::string_view value, SecretValues& secrets) {
  // The value as written always goes in; each percent-decoding, with "+" kept and with "+" as a
  // space, is added only when oauthPercentDecode yields one.
  secrets.add(value);
  for (const bool plusIsSpace : {false, true}) {
    if (const std::optional<std::string> decoded = oauthPercentDecode(value, plusIsSpace)) secrets.add(*decoded);
  }
}

// Beyond the value and its decodings, a value whose "+"-kept decoding holds "&" is split there and
// each piece is added in all its forms; for example "a%26b" decodes to "a&b" and adds "a" and "b"
// as well.
void addValue(std::string_view value, SecretValues& secrets) {
  addAsWrittenAndDecoded(value, secrets);
  const std::optional<std::string> decoded = oauthPercentDecode(value, false);
  if (!decoded || decoded->find('&') == std::string::npos) return;
  // end is clamped to the size when no "&" follows, so the last piece runs to the end: for "a&b"
  // (size 3) the pieces are [0,1) "a" and [2,3) "b", then begin becomes 4 and the loop stops.
  for (std::size_t begin = 0; begin <= decoded->size();) {
    const std::size_t end = std::min(decoded->find('&', begin), decoded->size());
    addAsWrittenAndDecoded(std::string_view(*decoded).substr(begin, end - begin), secrets);
    begin = end + 1;
  }
}

// Each value secretFieldValues finds in the text goes through addValue, so split and decoded forms
// are caught too.
void addFieldValues(std::string_view text, SecretValues& secrets) {
  for (const std::string& value : secretFieldValues(text)) addValue(value, secrets);
}

// "user:password" and the password, from "Basic <base64>".
void addBasicCredentials(std::string_view authorization, SecretValues& secrets) {
  constexpr std::string_view kBasic = "Basic ";
  if (authorization.size() < kBasic.size() ||
      g_ascii_strncasecmp(authorization.data(), kBasic.data(), kBasic.size()) != 0)
    return;
  const std::string blob(authorization.substr(kBasic.size()));
  gsize size = 0;
  // The decoded bytes carry no terminator, so the string is built from the returned size.
  guchar* bytes = g_base64_decode(blob.c_str(), &size);
  const std::string userAndPassword(reinterpret_cast<const char*>(bytes), size);
  g_free(bytes);
  secrets.add(userAndPassword);
  // The password is everything after the first colon.
  if (const std::size_t colon = userAndPassword.find(':'); colon != std::string::npos)
    secrets.add(std::string_view(userAndPassword).substr(colon + 1));
}

// The "user:password" pair is added only when the URL has a password and curl can also read its
// user.
void addUserInformation(const std::string& url, SecretValues& secrets) {
  CURLU* parsed = curl_url();
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* user = nullptr;
    char* password = nullptr;
    if (curl_url_get(parsed, CURLUPART_PASSWORD, &password, 0) == CURLUE_OK) {
      addValue(password, secrets);
      if (curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK)
        addValue(std::string(user) + ":" + password, secrets);
    }
    // Both are freed whether or not curl_url_get set them.
    curl_free(user);
    curl_free(password);
  }
  curl_url_cleanup(parsed);
}

}  // namespace

SecretValues httpRequestSecrets(const HttpRequest& request) {
  SecretValues secrets;
  // Each header is searched as one "name: value" line, so a secret named by the header itself or
  // by a field inside its value is found; a header whose name names a secret is also read as Basic
  // credentials.
  for (const auto& [name, value] : request.headers) {
    addFieldValues(name + ": " + value, secrets);
    if (namesSecret(name)) addBasicCredentials(value, secrets);
  }
  addUserInformation(request.url, secrets);
  addFieldValues(request.url, secrets);
  addFieldValues(request.body, secrets);
  for (const HttpFormPart& part : request.form) {
    // File parts are skipped; a plain field whose name names a secret is added whole.
    if (part.fileName.empty() && namesSecret(part.name)) addValue(part.data, secrets);
  }
  return secrets;
}

}  // namespace platform
