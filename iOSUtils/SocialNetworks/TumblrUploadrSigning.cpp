// Signing the uploader's request with OAuth 1.0a: the base string, the two signature methods, the
// timestamp and nonce, and the "Authorization" header.
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"

#include <algorithm>
#include <chrono>
#include <strings.h>

#include "algotest/algotest/algotest_assert.h"
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"
#include "iOSUtils/SocialNetworks/OAuthNonceRegistry.h"
#include "platform/OAuthBaseString.h"
#include "platform/OAuthEncoding.h"
#include "platform/OAuthSignature.h"

namespace {

using StringSink = std::function<void(std::string_view)>;

// Hands pieces on in chunks of about this size: a photo's base string is tens of megabytes.
constexpr size_t KTumblrSigningChunk = 64 * 1024;

// Collects small pieces into chunks; the owner flushes the last one.
class TumblrChunkedWriter {
 public:
  explicit TumblrChunkedWriter(const StringSink& sink) : m_sink(sink) { m_buffer.reserve(KTumblrSigningChunk + 8); }
  TumblrChunkedWriter(const TumblrChunkedWriter&) = delete;
  TumblrChunkedWriter& operator=(const TumblrChunkedWriter&) = delete;

  void append(std::string_view text) {
    if (m_buffer.size() + text.size() > KTumblrSigningChunk) flush();
    if (text.size() > KTumblrSigningChunk) {
      m_sink(text);
    } else {
      m_buffer.append(text);
    }
  }
  std::string& buffer() { return m_buffer; }
  void flushIfFull() {
    if (m_buffer.size() >= KTumblrSigningChunk) flush();
  }
  void flush() {
    if (!m_buffer.empty()) m_sink(m_buffer);
    m_buffer.clear();
  }

 private:
  const StringSink& m_sink;
  std::string m_buffer;
};

// A stored form text as it stands in the base string: a form "+" (a space) is "%20" and the text
// is encoded a second time, but an escaped tilde comes back as itself ("%7E" gives "~", not
// "%257E"), as the service writes it.
void writeTumblrBaseStringValue(TumblrChunkedWriter& out, std::string_view stored) {
  std::string& buffer = out.buffer();
  for (size_t i = 0; i < stored.size();) {
    // Runs between the two characters that need more than encoding go in bounded pieces.
    const size_t special = std::min(stored.find_first_of("+%", i), stored.size());
    while (i < special) {
      const size_t length = std::min(special - i, KTumblrSigningChunk / 4);
      platform::oauthAppendPercentEncoded(stored.substr(i, length), buffer);
      out.flushIfFull();
      i += length;
    }
    if (i == stored.size()) break;
    if (stored[i] == '+') {
      buffer.append("%2520");
    } else if (stored.substr(i, 3) == "%7E") {
      buffer.push_back('~');
      i += 2;
    } else {
      buffer.append("%25");
    }
    out.flushIfFull();
    ++i;
  }
}

std::string tumblrBaseStringValue(std::string_view stored) {
  std::string text;
  const StringSink sink = [&text](std::string_view piece) { text.append(piece); };
  TumblrChunkedWriter writer(sink);
  writeTumblrBaseStringValue(writer, stored);
  writer.flush();
  return text;
}

// One entry of the parameter string: the name already in base-string form; the value either the
// same (an OAuth value, short) or a stored form text written on the fly (a photo's, long).
struct TumblrBaseStringRecord {
  std::string name;
  std::string oauthValue;
  const std::string* formValue = nullptr;

  std::string value() const { return formValue ? tumblrBaseStringValue(*formValue) : oauthValue; }
  void writeValue(TumblrChunkedWriter& out) const {
    formValue ? writeTumblrBaseStringValue(out, *formValue) : out.append(oauthValue);
  }
};

platform::OAuthSignatureMethod tumblrSignatureMethod(int method) {
  ALGOTEST_ASSERT(method == TumblrUploadr::KSignatureMethodPlaintext ||
                  method == TumblrUploadr::KSignatureMethodHmacSha1);
  return method == TumblrUploadr::KSignatureMethodHmacSha1 ? platform::OAuthSignatureMethod::HmacSha1
                                                            : platform::OAuthSignatureMethod::Plaintext;
}

}  // namespace

TumblrUploadr::ParameterList TumblrUploadr::oauthGenerateTimestampAndNonce() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string nonce = OAuthNonceRegistry::shared().issueNonce(seconds);
  return {{"oauth_timestamp", std::to_string(seconds)}, {"oauth_nonce", nonce}};
}

std::string TumblrUploadr::oauthBaseStringURI() const {
  const std::optional<platform::OAuthUrlParts> parts = platform::oauthUrlParts(m_url);
  return parts ? parts->baseStringUri : std::string();
}

void TumblrUploadr::writeOauthRequestParameterString(const ParameterList& oauthParameters,
                                                     const StringSink& sink) const {
  std::vector<TumblrBaseStringRecord> records;
  for (const Parameter& parameter : oauthParameters) {
    if (!parameter.key.starts_with("oauth_") || parameter.key == "oauth_signature") continue;
    // Encoded twice like every other entry: once as a parameter, once as part of the base string.
    records.push_back({encodeForURL(encodeForURL(parameter.key)), encodeForURL(encodeForURL(parameter.value)), nullptr});
  }
  // Form names are encoded like their values, so "data%5B0%5D" enters as "data%255B0%255D".
  for (const Parameter& parameter : m_params) {
    records.push_back({tumblrBaseStringValue(parameter.key), {}, &parameter.value});
  }
  std::stable_sort(records.begin(), records.end(), [](const TumblrBaseStringRecord& a, const TumblrBaseStringRecord& b) {
    if (a.name != b.name) return a.name < b.name;
    // Equal names are rare (the same photo twice): only then are the values written out to compare.
    return a.value() < b.value();
  });
  TumblrChunkedWriter writer(sink);
  for (const TumblrBaseStringRecord& record : records) {
    if (&record != &records.front()) writer.append("%26");
    writer.append(record.name);
    writer.append("%3D");
    record.writeValue(writer);
  }
  writer.flush();
}

std::string TumblrUploadr::oauthRequestParameterString(const ParameterList& oauthParameters) const {
  std::string text;
  writeOauthRequestParameterString(oauthParameters, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

std::string TumblrUploadr::oauthGeneratePlaintextSignatureFor(std::string_view, std::string_view consumerSecret,
                                                              std::string_view tokenSecret) {
  return platform::oauthPlaintextSignature(consumerSecret, tokenSecret);
}

std::string TumblrUploadr::oauthGenerateHMAC_SHA1SignatureFor(std::string_view baseString,
                                                              std::string_view consumerSecret,
                                                              std::string_view tokenSecret) {
  return platform::oauthHmacSha1Signature(baseString, consumerSecret, tokenSecret);
}

void TumblrUploadr::signRequestWithClientIdentifier(const std::string& consumerKey, const std::string& consumerSecret,
                                                    const std::optional<std::string>& tokenKey,
                                                    const std::optional<std::string>& tokenSecret, int method) {
  signRequestWithClientIdentifier(consumerKey, consumerSecret, tokenKey, tokenSecret, std::nullopt, method);
}

void TumblrUploadr::signRequestWithClientIdentifier(const std::string& consumerKey, const std::string& consumerSecret,
                                                    const std::optional<std::string>& tokenKey,
                                                    const std::optional<std::string>& tokenSecret,
                                                    const std::optional<std::string>& verifier, int method) {
  if (!m_request) return;
  ParameterList oauth = {{"oauth_version", "1.0"}, {"oauth_consumer_key", consumerKey}};
  if (tokenKey) oauth.push_back({"oauth_token", *tokenKey});
  if (verifier) oauth.push_back({"oauth_verifier", *verifier});
  const platform::OAuthSignatureMethod signatureMethod = tumblrSignatureMethod(method);
  oauth.push_back({"oauth_signature_method", platform::oauthSignatureMethodName(signatureMethod)});
  for (Parameter& parameter : m_timestampAndNonce()) oauth.push_back(std::move(parameter));

  // A GET names itself in the base string and carries its parameters in the query; a POST carries
  // them in its form body.
  const std::string& httpMethod = m_request->method;
  const std::string secret = tokenSecret.value_or("");
  std::string signature;
  if (signatureMethod == platform::OAuthSignatureMethod::HmacSha1) {
    platform::OAuthHmacSha1 hmac(consumerSecret, secret);
    hmac.update(httpMethod + "&" + encodeForURL(oauthBaseStringURI()) + "&");
    writeOauthRequestParameterString(oauth, [&hmac](std::string_view piece) { hmac.update(piece); });
    signature = hmac.finishBase64();
  } else {
    signature = platform::oauthPlaintextSignature(consumerSecret, secret);
  }
  if (httpMethod == "GET") {
    m_request->url = m_params.empty() ? m_url : m_url + "?" + formBody();
    m_request->body.clear();
  } else {
    m_request->body = formBody();
  }
  oauth.push_back({"oauth_signature", signature});

  std::string header = "OAuth ";
  for (const Parameter& parameter : oauth) {
    if (&parameter != &oauth.front()) header.append(", ");
    header.append(encodeForURL(parameter.key)).append("=\"").append(encodeForURL(parameter.value)).append("\"");
  }
  std::erase_if(m_request->headers, [](const auto& field) { return strcasecmp(field.first.c_str(), "Authorization") == 0; });
  m_request->headers.emplace_back("Authorization", std::move(header));
}
