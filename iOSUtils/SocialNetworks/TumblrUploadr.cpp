// The uploader's two kinds of request: a photo post and the user-information lookup.
#include "iOSUtils/SocialNetworks/TumblrUploadr.h"

#include <algorithm>
#include <strings.h>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/NSData_URLEncode.h"
#include "iOSUtils/SocialNetworks/NSString_URLEncode.h"

namespace {

// Every post carries this tag, both in m_tagsArray and as the form's "tags" value.
constexpr char KTumblrPostTag[] = "mendora";

// The lengths are compared first, so strncasecmp only sees views of equal length; "Content-Type"
// matches "content-type", but not "Content-Typ".
bool tumblrHeaderNameEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The bare request holds only a method and a URL, with no header fields and no body.
platform::HttpRequest tumblrRequest(std::string method, const std::string& url) {
  platform::HttpRequest request;
  request.method = std::move(method);
  request.url = url;
  return request;
}

// The transfer names the host itself ("Host", with the port when the URL has one).
platform::HttpRequest tumblrRequestWithHeaders(std::string method, const std::string& url) {
  platform::HttpRequest request = tumblrRequest(std::move(method), url);
  // The form content type is the only header field this adds.
  request.headers.emplace_back("Content-type", "application/x-www-form-urlencoded");
  return request;
}

}  // namespace

// Returns the first header field whose name matches regardless of case; an empty string means the
// field is absent or empty, and the two cannot be told apart.
std::string tumblrHeaderField(const platform::HttpRequest& request, std::string_view field) {
  for (const auto& [name, value] : request.headers) {
    if (tumblrHeaderNameEquals(name, field)) return value;
  }
  return {};
}

// The settings are read once, when the uploader is made; m_timestampAndNonce calls this uploader's
// own oauthGenerateTimestampAndNonce.
TumblrUploadr::TumblrUploadr(TumblrUploadrDelegate* delegate, std::optional<std::string> blogName,
                             std::optional<std::string> caption)
    : m_settings(TumblrSettings::read()),
      m_delegate(delegate),
      m_blogName(std::move(blogName)),
      m_caption(std::move(caption)),
      m_tagsArray{KTumblrPostTag},
      m_timestampAndNonce([this] { return oauthGenerateTimestampAndNonce(); }) {}

TumblrUploadr::~TumblrUploadr() = default;

std::unique_ptr<TumblrUploadr> TumblrUploadr::initWithNSDataForPhotos(std::vector<std::vector<uint8_t>> photos,
                                                                      std::string blogName,
                                                                      TumblrUploadrDelegate* delegate,
                                                                      std::optional<std::string> caption) {
  std::unique_ptr<TumblrUploadr> uploader(new TumblrUploadr(delegate, blogName, std::move(caption)));
  uploader->m_photoDataArray = std::move(photos);
  uploader->m_url = "https://" + uploader->m_settings.apiHost + "/v2/blog/" + blogName + "/post";
  uploader->m_request = tumblrRequestWithHeaders("POST", uploader->m_url);

  const auto& photoData = uploader->m_photoDataArray;
  for (const std::vector<uint8_t>& photo : photoData) {
    // Equal photos share the name of the first of them.
    const auto first = std::find(photoData.begin(), photoData.end(), photo) - photoData.begin();
    // The photo bytes are form-encoded here, so a space byte in them becomes "+".
    uploader->m_params.push_back({"data%5B" + std::to_string(first) + "%5D", stringWithoutURLEncoding(photo)});
  }
  // formBody keeps this order: photos, then type, then caption, then tags.
  uploader->m_params.push_back({"type", "photo"});
  // The caption is encoded with encodeForURL rather than the form variant, so a space in it
  // becomes "%20", not "+".
  if (uploader->m_caption) uploader->m_params.push_back({"caption", encodeForURL(*uploader->m_caption)});
  uploader->m_params.push_back({"tags", KTumblrPostTag});
  return uploader;
}

std::unique_ptr<TumblrUploadr> TumblrUploadr::initWithNSDataForPhotos(std::vector<std::vector<uint8_t>> photos,
                                                                      std::string blogName,
                                                                      TumblrUploadrDelegate* delegate) {
  // Identical to the overload above, with no caption parameter.
  return initWithNSDataForPhotos(std::move(photos), std::move(blogName), delegate, std::nullopt);
}

std::unique_ptr<TumblrUploadr> TumblrUploadr::initWithNSBlogName(std::string name, TumblrUploadrDelegate* delegate,
                                                                 std::optional<std::string> caption) {
  ALGOTEST_LOG_ERROR("initWithNSBlogName");
  std::unique_ptr<TumblrUploadr> uploader(new TumblrUploadr(delegate, std::move(name), std::move(caption)));
  // The lookup URL does not use the name; the name is only stored as m_blogName.
  uploader->m_url = "https://" + uploader->m_settings.apiHost + "/v2/user/info";
  // Two requests are prepared for the same URL: m_request carries the form content type, and
  // m_requestGet carries no header fields.
  uploader->m_request = tumblrRequestWithHeaders("GET", uploader->m_url);
  uploader->m_requestGet = tumblrRequest("GET", uploader->m_url);
  // Apart from an optional caption, this request has no parameters.
  if (uploader->m_caption) uploader->m_params.push_back({"caption", encodeForURL(*uploader->m_caption)});
  return uploader;
}

// Each parameter counts its key, its value, "=" and "&"; the first parameter has no "&", so
// "a=1&b=2" reserves 8 bytes for 7.
std::string TumblrUploadr::formBody() const {
  size_t length = 0;
  for (const Parameter& parameter : m_params) length += parameter.key.size() + parameter.value.size() + 2;
  std::string body;
  body.reserve(length);
  for (const Parameter& parameter : m_params) {
    // An "&" goes before every parameter except the first, which is found by address; an empty
    // m_params gives an empty body.
    if (&parameter != &m_params.front()) body.push_back('&');
    body.append(parameter.key).append("=").append(parameter.value);
  }
  return body;
}
