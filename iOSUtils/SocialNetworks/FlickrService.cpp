// The photo service's flow: the frob, the sign-in in the browser, the token and the upload, with
// the result alerts and the service's end.
#include "iOSUtils/SocialNetworks/FlickrService.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/FlickrSignInBox.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"

namespace {

// Passed to encodeJPEG in Init.
constexpr int KFlickrJpegQuality = 80;
constexpr char KFlickrPermission[] = "write";
// The file name and content type go with the upload stream; the title and description are signed
// arguments beside it.
constexpr char KFlickrFileName[] = "Vellicor.jpg";
constexpr char KFlickrContentType[] = "image/jpeg";
constexpr char KFlickrTitle[] = "Vellicor image";
constexpr char KFlickrDescription[] = "Vellicor is an app to make your photos stand out:";

// Title keys pass through showResultAlert, which localizes them. Message texts are localized by
// each caller before it passes them in.
constexpr char KFlickrUploadTitle[] = "Flickr Upload";
constexpr char KFlickrUploadedText[] = "Your photo has been successfully uploaded.";
constexpr char KFlickrFailedText[] = "An error occurred while uploading your photo. Please try again later.";
constexpr char KFlickrErrorTitle[] = "Error";
constexpr char KFlickrDeniedText[] = "You cannot upload the picture without authorization.";
constexpr char KFlickrUploadingText[] = "Uploading the photo...";
constexpr char KFlickrLoadingText[] = "Loading";
constexpr char KFlickrOkText[] = "OK";

// The text of a response element; empty when the element or its text is missing.
std::string flickrElementText(const platform::PropertyList& element) {
  // A "<frob>  </frob>" gives empty text too: flickrDictionaryOf stores no "_text" for white space
  // alone.
  const platform::PropertyList& text = element["_text"];
  return text.kind() == platform::PropertyList::Kind::String ? text.stringValue() : std::string();
}

}  // namespace

FlickrService::FlickrService(SocialDelegate* delegate, std::shared_ptr<platform::PlatformImage> image)
    : m_delegate(delegate), m_image(std::move(image)), m_settings(FlickrApiSettings::read()) {}

FlickrService::~FlickrService() = default;

FlickrService* FlickrService::CreateWithDelegate(SocialDelegate* delegate,
                                                 std::shared_ptr<platform::PlatformImage> image) {
  // The service owns itself and deletes itself in end(). The caller must not delete the pointer,
  // and it stops being valid once the flow ends.
  auto* service = new FlickrService(delegate, std::move(image));
  service->Init();
  return service;
}

void FlickrService::Init() {
  m_sendingCounter = 0;
  if (m_image) m_imageData = m_image->encodeJPEG(KFlickrJpegQuality);
  // With no image the data and the stream stay empty, and the upload sends an empty stream.
  m_imageStream.str(std::string(m_imageData.begin(), m_imageData.end()));
  // The context is made before the request, which keeps a reference to it. m_context is declared
  // before m_request, so the request is destroyed first.
  m_context = std::make_unique<FlickrApiContext>(m_settings);
  m_request = std::make_unique<FlickrApiRequest>(*m_context, this);
  FrobRequest();
}

void FlickrService::FrobRequest() {
  // The label is set before the call so that the completion can tell the frob's answer from the
  // others.
  m_request->setCallLabel(KGetFrobLabel);
  m_request->callAPIMethodWithGET("flickr.auth.getFrob", {});
}

void FlickrService::TokenRequest() {
  m_request->setCallLabel(KGetTokenLabel);
  // Retries send this same frob again; m_frob is set once, in the frob's completion.
  m_request->callAPIMethodWithGET("flickr.auth.getToken", {{"frob", m_frob}});
}

void FlickrService::flickrAPIRequestDidCompleteWithResponse(FlickrApiRequest& request,
                                                            const platform::PropertyList& response) {
  // Cleared before anything runs that may end the service.
  const std::string label = request.callLabel();
  request.setCallLabel({});
  // The upload sets no label, and every completion clears it, so an upload's answer falls through
  // to the last branch.
  if (label == KGetFrobLabel) {
    const std::string frob = flickrElementText(response["frob"]);
    if (frob.empty()) {
      ALGOTEST_LOG_ERROR("The frob answer holds no frob");
      failUpload();
      return;
    }
    // The frob is stored before the sign-in opens, because returnedToListener matches the
    // browser's return against it.
    m_frob = frob;
    loginWithResponse(response);
  } else if (label == KGetTokenLabel) {
    const std::string token = flickrElementText(response["auth"]["token"]);
    if (token.empty()) {
      ALGOTEST_LOG_ERROR("The token answer holds no token");
      failUpload();
      return;
    }
    m_tokenText = token;
    // From here on the context signs with the token, so the upload below carries it.
    m_context->setAuthToken(token);
    UploadImage();
  } else {
    if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
    showResultAlert(KFlickrUploadTitle, localizedSocialText(KFlickrUploadedText));
    // end() deletes this service, so nothing may follow it.
    end();
  }
}

void FlickrService::flickrAPIRequestDidFailWithError(FlickrApiRequest& request, const FlickrApiError& error) {
  const std::string label = request.callLabel();
  request.setCallLabel({});
  ALGOTEST_LOG_ERROR("Request %s didFailWithError:%s", label.empty() ? "upload" : label.c_str(),
                     error.description().c_str());
  // Only code 108 is retried, and an upload that fails with it also asks for a new token. The
  // counter is never reset, so with 13 retries used, the 14th such failure falls through to
  // failUpload.
  if (error.code == KInvalidFrobCode) {
    if (m_sendingCounter < KMaxInvalidFrobRetries) {
      ++m_sendingCounter;
      ALGOTEST_LOG_ERROR("Trying to send to flickr one more time: %i", m_sendingCounter);
      TokenRequest();
      return;
    }
    ALGOTEST_LOG_ERROR("shall fail with sending to flickr");
  }
  failUpload();
}

void FlickrService::loginWithResponse(const platform::PropertyList& response) {
  // The sign-in URL is built by the context from the frob answer and the "write" permission.
  const std::string url = m_context->loginURL(response, KFlickrPermission);
  ui::View* hostView = m_delegate ? m_delegate->socialView() : nullptr;
  if (!hostView) {
    ALGOTEST_LOG_ERROR("The host offers no view for the sign-in box");
    webViewDidFailLoadWithError(localizedSocialText(KFlickrFailedText));
    return;
  }
  // Listening before the page opens: the browser may come back at once.
  m_listener = platform::LoopbackListener::open(
      KReturnPath, [this](const std::string& target) { returnedToListener(target); }, m_settings.returnPort);
  // No listener means no way to hear the browser return, so the sign-in ends before any page
  // opens.
  if (!m_listener) {
    webViewDidFailLoadWithError(localizedSocialText(KFlickrFailedText));
    return;
  }
  m_signInBox = std::make_unique<FlickrSignInBox>(*hostView, SysInfo::sharedInfo().getIsiPadDevice(),
                                                  [this] { onCloseBtnPressed(); });
  loadSignInPage(url);
}

void FlickrService::Authentificate() {
  // The sign-in is removed before the token call, so no second return from the browser can start
  // another.
  removeSignIn();
  TokenRequest();
}

void FlickrService::AccessDenied() {
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  removeSignIn();
  showResultAlert(KFlickrErrorTitle, localizedSocialText(KFlickrDeniedText));
  // Nothing can bring this flow back: the next share starts a new one.
  end();
}

void FlickrService::UploadImage() {
  if (m_delegate) {
    // Ending the service destroys the request and with it the upload.
    m_delegate->DisplayWaitingCursorForSocialWithTitle(localizedSocialText(KFlickrUploadingText), [this] {
      ALGOTEST_LOG_ERROR("The upload was cancelled");
      failUpload();
    });
  }
  // From the start: an upload that failed with an invalid frob comes round again after a new token.
  m_imageStream.clear();
  m_imageStream.seekg(0);
  m_request->uploadImageStream(m_imageStream, KFlickrFileName, KFlickrContentType,
                               {{"title", KFlickrTitle}, {"description", KFlickrDescription}, {"is_public", "1"}});
}

void FlickrService::onCloseBtnPressed() {
  // The listener stands for the page still loading: stopping it ends the sign-in.
  m_listener.reset();
  // AccessDenied removes the box and shows the denial alert, then ends the service.
  AccessDenied();
}

void FlickrService::webViewDidStartLoad() {
  if (m_delegate) m_delegate->DisplayWaitingCursorWithTitle(localizedSocialText(KFlickrLoadingText));
}

// The reason arrives already localized and is shown as it is. The waiting cursor is not removed
// here, so callers remove it first.
void FlickrService::webViewDidFailLoadWithError(const std::string& reason) {
  removeSignIn();
  showResultAlert(KFlickrErrorTitle, reason);
  end();
}

void FlickrService::failUpload() {
  // The cursor and the alert come first; removing the sign-in and ending always follow.
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  showResultAlert(KFlickrUploadTitle, localizedSocialText(KFlickrFailedText));
  removeSignIn();
  end();
}

void FlickrService::removeSignIn() {
  // Resetting an empty pointer does nothing, so this may run whether or not a sign-in is showing.
  m_listener.reset();
  m_signInBox.reset();
}

void FlickrService::showResultAlert(const std::string& titleKey, const std::string& message) {
  showSocialAlert(localizedSocialText(titleKey), message, localizedSocialText(KFlickrOkText));
}

// This destroys the request, cancelling its call, and the listener. It also expires m_lifetime, so
// a late portal answer returns at once.
void FlickrService::end() { delete this; }
