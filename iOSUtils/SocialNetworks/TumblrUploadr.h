// Sends one photo post to a blog through the service's web interface, signing the request itself,
// and reads the user's name from the service.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"
#include "platform/HttpClient.h"

class TumblrUploadr;

// Why a request failed: status is the answer's HTTP status, 0 when no answer came (no connection,
// a time-out, an answer too large, an untrusted certificate, a request refused before sending);
// message is the service's own text when its answer gives one ("meta" -> "msg"), else a
// description.
struct TumblrUploadrError {
  long status = 0;
  std::string message;
};

// Receives the outcome of a send; called on the main thread.
class TumblrUploadrDelegate {
 public:
  virtual ~TumblrUploadrDelegate() = default;
  // The request failed: no answer, or an answer outside 2xx.
  virtual void tumblrUploadr(TumblrUploadr& uploader, const TumblrUploadrError& error) = 0;
  // The service accepted the request (2xx); the body as UTF-8, nothing when it is not UTF-8.
  virtual void tumblrUploadrDidSucceed(TumblrUploadr& uploader, const std::optional<std::string>& response) = 0;
};

// A request's header field (names compared without case); empty when it has none.
std::string tumblrHeaderField(const platform::HttpRequest& request, std::string_view field);

// One uploader serves one request. It is made and sent on the main thread, where its delegate is
// told; the delegate may destroy it then. Destroying it earlier cancels the request, and the
// delegate is told nothing.
class TumblrUploadr {
 public:
  // A form or OAuth parameter: form parameters are stored as they stand in the body, OAuth ones
  // as plain text.
  struct Parameter {
    std::string key;
    std::string value;
    bool operator==(const Parameter&) const = default;
  };
  using ParameterList = std::vector<Parameter>;

  // The signature methods, by the numbers callers pass.
  static constexpr int KSignatureMethodPlaintext = 0;
  static constexpr int KSignatureMethodHmacSha1 = 1;

  // A post of the photos' JPEG bytes to the blog (its host name), with the caption when one is
  // given (an empty one included).
  static std::unique_ptr<TumblrUploadr> initWithNSDataForPhotos(std::vector<std::vector<uint8_t>> photos,
                                                                std::string blogName, TumblrUploadrDelegate* delegate,
                                                                std::optional<std::string> caption);
  static std::unique_ptr<TumblrUploadr> initWithNSDataForPhotos(std::vector<std::vector<uint8_t>> photos,
                                                                std::string blogName, TumblrUploadrDelegate* delegate);
  // The user-information request.
  static std::unique_ptr<TumblrUploadr> initWithNSBlogName(std::string name, TumblrUploadrDelegate* delegate,
                                                           std::optional<std::string> caption);
  ~TumblrUploadr();
  TumblrUploadr(const TumblrUploadr&) = delete;
  TumblrUploadr& operator=(const TumblrUploadr&) = delete;

  // Signs `request` with the consumer key and secret of the settings and the access token (HMAC-SHA1),
  // then sends it. With an empty consumer key or secret nothing is sent: the delegate is told of the
  // failure.
  void signAndSendWithTokenKey(const std::string& tokenKey, const std::string& tokenSecret);
  void signInAndGetUsersBlogName(const std::string& tokenKey, const std::string& tokenSecret);
  // Sends the unsigned user-information request; the answer's "response" -> "user" -> "name" becomes
  // blogName on the main thread (nothing when the answer is not JSON or lacks it); a failure shows
  // the "Error" alert.
  void getTumblrBlogName();

  // Sets the body (a POST's) or the query (a GET's) and the "Authorization" header of `request`.
  void signRequestWithClientIdentifier(const std::string& consumerKey, const std::string& consumerSecret,
                                       const std::optional<std::string>& tokenKey,
                                       const std::optional<std::string>& tokenSecret, int method);
  void signRequestWithClientIdentifier(const std::string& consumerKey, const std::string& consumerSecret,
                                       const std::optional<std::string>& tokenKey,
                                       const std::optional<std::string>& tokenSecret,
                                       const std::optional<std::string>& verifier, int method);

  // ("oauth_timestamp", seconds since 1970), ("oauth_nonce", a nonce new within that second).
  ParameterList oauthGenerateTimestampAndNonce();
  // The scheme and host of `url` in lower case, the port unless it is the scheme's own, the path.
  std::string oauthBaseStringURI() const;
  // The OAuth parameters (every "oauth_" one but the signature) and the form parameters, encoded
  // twice and sorted: the last part of the signature base string.
  std::string oauthRequestParameterString(const ParameterList& oauthParameters) const;
  static std::string oauthGeneratePlaintextSignatureFor(std::string_view baseString, std::string_view consumerSecret,
                                                        std::string_view tokenSecret);
  // Base64 of the HMAC-SHA1 of the base string under the PLAINTEXT signature.
  static std::string oauthGenerateHMAC_SHA1SignatureFor(std::string_view baseString, std::string_view consumerSecret,
                                                        std::string_view tokenSecret);

  const std::string& url() const { return m_url; }
  void setUrl(std::string url) { m_url = std::move(url); }
  TumblrUploadrDelegate* delegate() const { return m_delegate; }
  void setDelegate(TumblrUploadrDelegate* delegate) { m_delegate = delegate; }
  const ParameterList& params() const { return m_params; }
  void setParams(ParameterList params) { m_params = std::move(params); }
  const std::optional<std::string>& blogName() const { return m_blogName; }
  void setBlogName(std::optional<std::string> name) { m_blogName = std::move(name); }
  const std::optional<std::string>& caption() const { return m_caption; }
  const std::vector<std::vector<uint8_t>>& photoDataArray() const { return m_photoDataArray; }
  const std::vector<std::string>& tagsArray() const { return m_tagsArray; }
  // The request to sign and send; nothing once it has been sent.
  const std::optional<platform::HttpRequest>& request() const { return m_request; }
  const std::optional<platform::HttpRequest>& request_get() const { return m_requestGet; }

 private:
  friend class TumblrUploadrTestApi;

  TumblrUploadr(TumblrUploadrDelegate* delegate, std::optional<std::string> blogName, std::optional<std::string> caption);

  // Feeds the parameter string to sink in pieces, so that a photo's need never be held whole.
  void writeOauthRequestParameterString(const ParameterList& oauthParameters,
                                        const std::function<void(std::string_view)>& sink) const;
  std::string formBody() const;
  void send();
  // Forgets the request and the photos, then tells the delegate (which may destroy the uploader).
  void reportSuccess(const platform::HttpResponse& response);
  void reportFailure(TumblrUploadrError error);

  TumblrSettings m_settings;
  std::string m_url;
  TumblrUploadrDelegate* m_delegate = nullptr;
  ParameterList m_params;
  std::optional<std::string> m_blogName;
  std::vector<std::vector<uint8_t>> m_photoDataArray;
  std::optional<platform::HttpRequest> m_request;
  std::optional<platform::HttpRequest> m_requestGet;
  std::optional<std::string> m_caption;
  std::vector<std::string> m_tagsArray;
  // Where signing takes its timestamp and nonce; tests fix them.
  std::function<ParameterList()> m_timestampAndNonce;
  // Made for the send; destroying it with the uploader cancels the request.
  std::unique_ptr<platform::HttpClient> m_client;
  // The user lookup's answer is read off the main thread; what comes back checks the uploader
  // is still there.
  std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};
