// Uploads the edited photo to the photo service after the person signs in on the service's own
// pages in their web browser.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "iOSUtils/SocialNetworks/FlickrApiContext.h"
#include "iOSUtils/SocialNetworks/FlickrApiRequest.h"
#include "iOSUtils/SocialNetworks/FlickrApiSettings.h"
#include "platform/LoopbackListener.h"
#include "platform/PlatformImage.h"

class FlickrSignInBox;
class SocialDelegate;

// The frob authorisation and the upload, for one photo. The service asks for a frob, opens the
// sign-in page in the person's browser (through the desktop portal) with the sign-in box over the
// host's screen, and waits on the loopback interface for the browser to come back to the key's
// return address with that frob; it then fetches the token and uploads the photo as a public one.
//
// Never shown and owned by nobody but itself: created by CreateWithDelegate, it ends itself once
// the flow has ended with an alert. Lives on the main thread; the host must outlive it.
class FlickrService : public FlickrApiRequestDelegate {
 public:
  // The path of the key's return address; the service's sign-in page sends the browser to
  // "http://127.0.0.1:<return port>/services/auth/?frob=…".
  static constexpr char KReturnPath[] = "/services/auth/";
  static constexpr char KGetFrobLabel[] = "getFrob";
  static constexpr char KGetTokenLabel[] = "getToken";
  // Failures with the service's "invalid frob" code are tried again this many times.
  static constexpr int KInvalidFrobCode = 108;
  static constexpr int KMaxInvalidFrobRetries = 13;

  // Creates the service with the host as delegate and the photo, and starts the flow.
  static FlickrService* CreateWithDelegate(SocialDelegate* delegate, std::shared_ptr<platform::PlatformImage> image);

  SocialDelegate* delegate() const { return m_delegate; }
  void setDelegate(SocialDelegate* delegate) { m_delegate = delegate; }
  const std::shared_ptr<platform::PlatformImage>& Image() const { return m_image; }
  void setImage(std::shared_ptr<platform::PlatformImage> image) { m_image = std::move(image); }
  const std::vector<uint8_t>& imageData() const { return m_imageData; }
  const std::string& tokenText() const { return m_tokenText; }

  ~FlickrService() override;
  FlickrService(const FlickrService&) = delete;
  FlickrService& operator=(const FlickrService&) = delete;

 private:
  FlickrService(SocialDelegate* delegate, std::shared_ptr<platform::PlatformImage> image);

  void Init();
  void FrobRequest();
  void TokenRequest();
  void loginWithResponse(const platform::PropertyList& response);
  void Authentificate();
  void AccessDenied();
  void UploadImage();
  void onCloseBtnPressed();

  void flickrAPIRequestDidCompleteWithResponse(FlickrApiRequest& request,
                                               const platform::PropertyList& response) override;
  void flickrAPIRequestDidFailWithError(FlickrApiRequest& request, const FlickrApiError& error) override;

  // The sign-in page in the browser: the portal's request stands for the page's load.
  void loadSignInPage(const std::string& url);
  void webViewDidStartLoad();
  void webViewDidFailLoadWithError(const std::string& reason);
  // What the browser brought to the return address.
  void returnedToListener(const std::string& requestTarget);

  // Removes the sign-in box, the dimming layer and the listener, where there are any.
  void removeSignIn();
  // The failure alert for a call that failed or answered without what the flow needs; the
  // service ends.
  void failUpload();
  void showResultAlert(const std::string& titleKey, const std::string& message);
  void end();

  SocialDelegate* m_delegate;
  std::shared_ptr<platform::PlatformImage> m_image;
  FlickrApiSettings m_settings;
  std::unique_ptr<FlickrApiContext> m_context;
  std::unique_ptr<FlickrApiRequest> m_request;
  std::unique_ptr<FlickrSignInBox> m_signInBox;
  std::unique_ptr<platform::LoopbackListener> m_listener;
  std::string m_frob;
  int m_sendingCounter = 0;
  std::vector<uint8_t> m_imageData;
  std::istringstream m_imageStream;
  std::string m_tokenText;
  // Expires with the service: the portal's answer may come after it has ended.
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
