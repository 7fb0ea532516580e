// Sending the uploader's requests and reporting their outcome; the unsigned user-name lookup.
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"
#include "iOSUtils/SocialNetworks/TumblrJson.h"
#include "iOSUtils/SocialNetworks/Utf8Text.h"
#include "platform/BackgroundWork.h"
#include "platform/RunLoop.h"
#include "platform/SecretMasking.h"

namespace {

// The text at the path of keys in a JSON document; nothing when the body is not JSON or any step
// is missing or of another type.
std::optional<std::string> tumblrJsonText(const std::string& body, std::initializer_list<const char*> path) {
  const std::optional<nlohmann::json> document = tumblrJsonDocument(body);
  if (!document) return std::nullopt;
  const nlohmann::json* node = &*document;
  for (const char* key : path) {
    if (!node->is_object()) return std::nullopt;
    const auto found = node->find(key);
    if (found == node->end()) return std::nullopt;
    node = &*found;
  }
  if (!node->is_string()) return std::nullopt;
  return node->get<std::string>();
}

}  // namespace

void TumblrUploadr::signAndSendWithTokenKey(const std::string& tokenKey, const std::string& tokenSecret) {
  // No keys are issued to the program: without them set, the service could only refuse the request.
  if (m_settings.consumerKey.empty() || m_settings.consumerSecret.empty()) {
    ALGOTEST_LOG_ERROR("The Tumblr consumer key or secret is not set (\"%s\", \"%s\"); nothing is sent",
                       KTumblrConsumerKeyKey, KTumblrConsumerSecretKey);
    reportFailure({0, "The Tumblr consumer key is not set"});
    return;
  }
  signRequestWithClientIdentifier(m_settings.consumerKey, m_settings.consumerSecret, tokenKey, tokenSecret,
                                  KSignatureMethodHmacSha1);
  send();
}

void TumblrUploadr::signInAndGetUsersBlogName(const std::string& tokenKey, const std::string& tokenSecret) {
  signAndSendWithTokenKey(tokenKey, tokenSecret);
}

void TumblrUploadr::send() {
  if (!m_request) return;
  // The body is a photo's size: it moves to the client rather than being copied.
  platform::HttpRequest outgoing = std::move(*m_request);
  m_request.reset();
  m_client = std::make_unique<platform::HttpClient>(socialRequestOptions(socialRequestBodyBytes(outgoing)));
  m_client->send(
      std::move(outgoing),
      [this](const platform::HttpResponse& response) { reportSuccess(response); },
      [this](const platform::HttpFailure& failure) {
        ALGOTEST_LOG_ERROR("The Tumblr request failed: %s", failure.logDescription().c_str());
        // The service's own message is shown: it may echo the request's token or signature.
        const std::optional<std::string> serviceMessage = tumblrJsonText(failure.body, {"meta", "msg"});
        reportFailure({failure.status, serviceMessage ? platform::shortReason(*serviceMessage) : failure.description()});
      });
}

void TumblrUploadr::reportSuccess(const platform::HttpResponse& response) {
  std::optional<std::string> text;
  if (isValidUtf8(response.body)) text = response.body;
  m_request.reset();
  m_photoDataArray.clear();
  m_tagsArray.clear();
  if (m_delegate) m_delegate->tumblrUploadrDidSucceed(*this, text);
}

void TumblrUploadr::reportFailure(TumblrUploadrError error) {
  m_request.reset();
  m_photoDataArray.clear();
  m_tagsArray.clear();
  if (m_delegate) m_delegate->tumblrUploadr(*this, error);
}

void TumblrUploadr::getTumblrBlogName() {
  ALGOTEST_LOG_ERROR("getTumblrBlogName");
  m_requestGet = platform::HttpRequest{};
  m_requestGet->url = "https://" + m_settings.apiHost + "/v2/user/info";
  m_client = std::make_unique<platform::HttpClient>(socialRequestOptions(0));

  // The answer is read on a background queue, as a large one would be; what the user sees and
  // blogName change on the main thread, if the uploader is still there.
  const std::weak_ptr<char> alive = m_lifetime;
  auto onMainThread = [alive](std::function<void()> work) {
    platform::RunLoop::main().performOnMainThread(
        [alive, work = std::move(work)] {
          if (alive.lock()) work();
        },
        false);
  };
  m_client->send(
      *m_requestGet,
      [this, onMainThread](const platform::HttpResponse& response) {
        platform::ConcurrentQueue::global().async([this, onMainThread, body = response.body] {
          ALGOTEST_LOG_ERROR("completionHandler execution");
          std::optional<std::string> name = tumblrJsonText(body, {"response", "user", "name"});
          if (!name) ALGOTEST_LOG_ERROR("jsonError: the answer is not JSON with response.user.name");
          onMainThread([this, name = std::move(name)] { m_blogName = name; });
        });
      },
      [onMainThread](const platform::HttpFailure& failure) {
        platform::ConcurrentQueue::global().async([onMainThread, description = failure.description(),
                                                   logged = failure.logDescription()] {
          ALGOTEST_LOG_ERROR("completionHandler execution");
          onMainThread([description, logged] {
            showSocialAlert("Error", description, "OK");
            ALGOTEST_LOG_ERROR("error: %s", logged.c_str());
          });
        });
      });
}
