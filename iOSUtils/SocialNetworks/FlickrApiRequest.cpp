// Sending the photo service's calls through the HTTP client and reading their answers.
#include "iOSUtils/SocialNetworks/FlickrApiRequest.h"

#include <iterator>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"
#include "platform/HttpClientSecrets.h"

FlickrApiRequest::FlickrApiRequest(const FlickrApiContext& context, FlickrApiRequestDelegate* delegate,
                                   platform::HttpClientOptions options)
    : m_context(context), m_delegate(delegate), m_options(std::move(options)) {}

FlickrApiRequest::~FlickrApiRequest() = default;

void FlickrApiRequest::callAPIMethodWithGET(const std::string& method, FlickrApiArguments arguments) {
  platform::HttpRequest request;
  request.url = m_context.methodURL(method, std::move(arguments));
  send(std::move(request));
}

void FlickrApiRequest::uploadImageStream(std::istream& stream, const std::string& suggestedFileName,
                                         const std::string& contentType, FlickrApiArguments arguments) {
  platform::HttpRequest request;
  request.method = "POST";
  request.url = m_context.uploadURL();
  for (auto& [name, value] : m_context.signedArguments(std::move(arguments))) {
    request.form.push_back({name, std::move(value), "", ""});
  }
  std::string photo(std::istreambuf_iterator<char>(stream), {});
  request.form.push_back({"photo", std::move(photo), suggestedFileName, contentType});
  send(std::move(request));
}

void FlickrApiRequest::send(platform::HttpRequest request) {
  if (!m_context.hasKeys()) {
    ALGOTEST_LOG_ERROR("the photo service's key or shared secret is not set: nothing is sent");
    clientFor(0).reportFailure({0, "the photo service's key or shared secret is not set", ""},
                           [this](const platform::HttpFailure& failure) {
                             failed({KFlickrApiMissingKeysCode, failure.message});
                           });
    return;
  }
  // A failure the service reports inside a 2xx answer may quote the call: the values it sends,
  // and the shared secret it was signed with, are what its message is masked by.
  m_sent = platform::httpRequestSecrets(request);
  m_sent.add(m_context.sharedSecret());
  platform::HttpClient& client = clientFor(socialRequestBodyBytes(request));
  client.send(
      std::move(request), [this](const platform::HttpResponse& response) { answered(response); },
      [this](const platform::HttpFailure& failure) {
        // Logged by the service: the status alone, never the server's text.
        failed({KFlickrApiHttpFailureCode, failure.logDescription()});
      });
}

platform::HttpClient& FlickrApiRequest::clientFor(std::size_t bodyBytes) {
  // The client before may be the one whose handler runs now, which it allows.
  m_client = std::make_unique<platform::HttpClient>(socialRequestOptions(bodyBytes, m_options));
  return *m_client;
}

void FlickrApiRequest::answered(const platform::HttpResponse& response) {
  auto answer = flickrApiResponse(response.body, m_sent);
  if (auto* error = std::get_if<FlickrApiError>(&answer)) {
    failed(*error);
    return;
  }
  if (m_delegate) m_delegate->flickrAPIRequestDidCompleteWithResponse(*this, std::get<platform::PropertyList>(answer));
}

void FlickrApiRequest::failed(const FlickrApiError& error) {
  if (m_delegate) m_delegate->flickrAPIRequestDidFailWithError(*this, error);
}
