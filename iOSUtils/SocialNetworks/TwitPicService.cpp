// The photo service's upload: the multipart post over HTTPS, its result alerts and the service's end.
#include "iOSUtils/SocialNetworks/TwitPicService.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"
#include "platform/Presets.h"

namespace {

constexpr char KTwitPicUploadingTitle[] = "Uploading the photo...";
constexpr char KTwitPicCancelledText[] = "the upload was cancelled";

}  // namespace

// The settings, host and pass phrases included, are read once here; the delegate is not owned and
// may be null, in which case no wait indicator is shown.
TwitPicService::TwitPicService(SocialDelegate* delegate, std::shared_ptr<platform::PlatformImage> image)
    : m_delegate(delegate), m_image(std::move(image)), m_settings(TwitPicSettings::read()) {}

TwitPicService::~TwitPicService() = default;

TwitPicService* TwitPicService::CreateWithDelegate(SocialDelegate* delegate,
                                                   std::shared_ptr<platform::PlatformImage> image) {
  // The constructor is private, so this is the only way to make the service. Autentificate runs
  // the whole start, PostImage included. On false nothing holds the service, so it is deleted
  // here. On true the service deletes itself from its upload handlers, so the caller must never
  // delete it.
  auto* service = new TwitPicService(delegate, std::move(image));
  if (service->Autentificate()) return service;
  delete service;
  return nullptr;
}

bool TwitPicService::PostImage() {
  // The cancel action captures this and reports a failure with status 0 and the cancelled text,
  // which ends the service.
  if (m_delegate) {
    // Destroying the client with the service ends the request.
    m_delegate->DisplayWaitingCursorForSocialWithTitle(
        KTwitPicUploadingTitle, [this] { uploadFailed(platform::HttpFailure{0, KTwitPicCancelledText, ""}); });
  }
  // A null image gives an empty buffer, which is refused in the same way as a failed encoding.
  const std::vector<uint8_t> jpeg = m_image ? m_image->encodeJPEG(100) : std::vector<uint8_t>();
  if (jpeg.empty()) {
    // failWithoutRequest does not end the service; the false return lets CreateWithDelegate delete
    // it.
    failWithoutRequest("there is no photo to upload");
    return false;
  }
  platform::HttpRequest request;
  request.method = "POST";
  request.url = "https://" + m_settings.host + KUploadPath;
  // A credential that did not decipher is sent as empty text; the photo is the only field sent as
  // a file.
  request.form = {{"username", m_username.value_or(""), "", ""},
                  {"password", m_password.value_or(""), "", ""},
                  {"message", g_presets.value(KMessageKey).stringValue(), "", ""},
                  {"media", std::string(jpeg.begin(), jpeg.end()), "file", "application/octet-stream"}};
  // The body size is taken here because the request is moved into send below.
  m_client = std::make_unique<platform::HttpClient>(socialRequestOptions(socialRequestBodyBytes(request)));
  m_client->send(
      std::move(request), [this](const platform::HttpResponse&) { uploadFinished(); },
      [this](const platform::HttpFailure& failure) { uploadFailed(failure); });
  return true;
}

void TwitPicService::uploadFinished() {
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  showSocialAlert("", localizedSocialText("Your photo has been successfully uploaded."), localizedSocialText("OK"));
  // Everything that touches members runs before delete this, which must stay last.
  delete this;
}

void TwitPicService::uploadFailed(const platform::HttpFailure& failure) {
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  ALGOTEST_LOG_ERROR("Upload Failed: %s", failure.logDescription().c_str());
  showSocialAlert("", localizedSocialText("Upload failed:") + " " + failure.description(), localizedSocialText("OK"));
  // The client is destroyed from inside its own handler, which it allows.
  delete this;
}

void TwitPicService::failWithoutRequest(const std::string& reason) {
  ALGOTEST_LOG_ERROR("Upload Failed: %s; nothing is sent", reason.c_str());
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  showSocialAlert("", localizedSocialText("Upload failed:") + " " + reason, localizedSocialText("OK"));
}
