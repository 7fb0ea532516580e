// The editing screen's sharing: the photo prepared for a destination on a job and handed over on the main thread.
#include <future>
#include <memory>
#include <utility>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/EditingScreen/ShareOutcome.h"
#include "Retouch/Sources/EditingScreen/SharePreparation.h"
#include "platform/ui/SharingParentWindow.h"
#include "Retouch/Sources/Export/SocialFolderShare.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SocialNetworks/FlickrStarter.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/PlatformImage.h"
#include "platform/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"

namespace {

// Where the root menu's progress view stands: over the whole window, or over the editing screen.
constexpr int KWindowParentViewType = 0;
constexpr int KEditingScreenParentViewType = 1;
// A hand-over waits for an image load that holds the monitor, asking again after this long, so
// that the main thread never blocks on the load.
constexpr double KShareMonitorRetryDelay = 0.05;

std::string localizedSharingText(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

std::shared_ptr<ImageProvider> makeSharingProvider(const SharePreparation& preparation) {
  switch (preparation.encoder) {
    case ShareEncoder::PNG:
      return std::make_shared<PNGImageProvider>();
    case ShareEncoder::TIFF:
      return std::make_shared<TIFFImageProvider>();
    case ShareEncoder::JPG:
      break;
  }
  auto jpeg = std::make_shared<JPGImageProvider>();
  jpeg->setQuality(preparation.quality);
  return jpeg;
}

}  // namespace

// ---- Preparing ----

void RetouchViewController::sendEmail() {
  platform::DesktopPortal* portal = platform::DesktopPortal::shared();
  if (portal == nullptr || !portal->canSendMail()) {
    showAlert(localizedSharingText(KMailingErrorTitle), localizedSharingText(KCannotSendMailText));
    dropExportImageData();
    share_outcome::refused(static_cast<int>(ShareOption::Mail));
    return;
  }
  postToSocialNetwork(static_cast<int>(ShareOption::Mail));
}

void RetouchViewController::postToSocialNetwork(int option) {
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  blockAutoRotate();
  displayWaitCursorWithTitle(localizedSharingText(KPreparingPhotoText),
                             pad ? KWindowParentViewType : KEditingScreenParentViewType);
  if (!pad) dismissSaveDialog();
  const ExportChoices choices = readSharingChoices();
  m_jobs.start([this, option, choices] { prepareSmallImageWithOption(option, choices); });
}

// Unlike a library save, a share uses the JPEG quality the tablet's screen shows.
RetouchViewController::ExportChoices RetouchViewController::readSharingChoices() const {
  ExportChoices choices = readExportChoices();
  if (SysInfo::sharedInfo().deviceProfile().isPad())
    choices.quality = writableJpegQuality(RootMenu::rootMenu().getExportViewIPadHPGQuality());
  return choices;
}

// What the phone's screen presented over itself goes at once: the wait cursor and the hand-over
// come next. The save-and-share screen itself is pushed and stays, so that a hand-over can still
// reach it.
void RetouchViewController::dismissSaveDialog() {
  ui::ViewController* presenter = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
  if (presenter->presentedViewController() != nullptr) presenter->dismissViewController(false);
}

void RetouchViewController::prepareSmallImageWithOption(int option, const ExportChoices& choices) {
  if (!runBeforeSaveActionsAndWait()) {
    share_outcome::refused(option);
    return;
  }
  std::optional<std::vector<uint8_t>> data;
  {
    OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
    const std::shared_ptr<ImageProvider> opened = imageProvider();
    int errorKind = 0;
    callEngine("preparing the photo for sharing", [&] {
      PhotoEditor* editor = getPhotoEditor();
      // Without an open photo no chosen format applies: the destination's first one does.
      const SharePreparation preparation = SharePreparation::forOption(
          option, opened ? choices.format : std::string(), choices.quality, getNewScaledImageSize(choices.coefficient),
          {editor->getImageWidth(), editor->getImageHeight()});
      if (!preparation.fallbackLog.empty()) ALGOTEST_LOG_ERROR("%s", preparation.fallbackLog.c_str());
      const std::shared_ptr<ImageProvider> provider = makeSharingProvider(preparation);
      if (opened) {
        provider->copyExif(opened.get());
        provider->copyMetaData(opened.get());
      }
      setLastExportImageProvider(provider);
      data = provider->saveToMemoryWithWidth(preparation.size.x, preparation.size.y);
    }, errorKind);
  }
  if (!data) {
    // An encoder that failed or a full disk: nothing may go on as if it were the photo.
    ALGOTEST_LOG_ERROR("The photo could not be prepared for sharing option %d", option);
    dropExportImageData();
    share_outcome::refused(option);
    postToMainThread([this] {
      performAfterSaveActions();
      removeWaitCursor();
      showAlert(localizedSharingText(KErrorText), localizedSharingText(KErrorText));
    });
    return;
  }
  setExportImageData(std::move(*data));
  if (option == static_cast<int>(ShareOption::Mail)) {
    runOnMainThreadAndWait([this] { emailDone(); });
    return;
  }
  if (runOnMainThreadAndWait([this] { performAfterSaveActions(); }))
    runOnMainThreadAndWait([this, option] { shareImg(option); });
}

bool RetouchViewController::runOnMainThreadAndWait(std::function<void()> step) {
  auto ran = std::make_shared<std::promise<void>>();
  std::future<void> answer = ran->get_future();
  postToMainThread([ran, step = std::move(step)] {
    step();
    ran->set_value();
  });
  try {
    answer.get();
    return true;
  } catch (const std::future_error&) {
    // The screen went before the step ran.
    return false;
  }
}

// ---- Handing over ----

// Inside the monitor, so that no image load replaces the photo while it is handed over. A load
// holds the monitor for its whole job: the main thread never waits for it and asks again later.
void RetouchViewController::shareImg(int option) {
  removeWaitCursor();
  std::unique_lock<std::mutex> monitor(m_monitor, std::try_to_lock);
  if (!monitor.owns_lock()) {
    std::weak_ptr<RetouchViewController*> self = m_self;
    platform::RunLoop::main().performAfterDelay({nullptr, "shareImg", {}}, KShareMonitorRetryDelay, [self, option] {
      if (const auto alive = self.lock()) (*alive)->shareImg(option);
    });
    return;
  }
  switch (static_cast<ShareOption>(option)) {
    case ShareOption::Facebook:
      sharePicture(1);
      break;
    case ShareOption::Twitter:
      sharePicture(2);
      break;
    case ShareOption::Flickr:
      shareProcessedImageToFlickr();
      break;
    case ShareOption::Instagram:
      shareProcessedImageToInstagramm();
      break;
    case ShareOption::Clipboard:
      shareProcessedImageToClipboard();
      break;
    case ShareOption::OtherApps:
      shareProcessImageToOtherAppsWithFileName(std::nullopt);
      break;
    case ShareOption::Tumblr:
      shareProcessedImageToTumblr();
      break;
    case ShareOption::Mail:
    case ShareOption::Nothing:
      break;
  }
}

// Service 1 is Facebook, 2 Twitter: on the desktop the share goes into the network's folder.
void RetouchViewController::sharePicture(int service) {
  const bool facebook = service == 1;
  const int option = static_cast<int>(facebook ? ShareOption::Facebook : ShareOption::Twitter);
  const SocialFolderShare::Network network =
      facebook ? SocialFolderShare::Network::Facebook : SocialFolderShare::Network::Twitter;
  std::optional<std::vector<uint8_t>> data = takeExportImageData();
  if (!data) {
    share_outcome::nothingToShare(option, facebook ? "facebook" : "twitter");
    return;
  }
  const std::shared_ptr<ImageProvider> provider = lastExportImageProvider();
  const std::optional<std::string> photo =
      SocialFolderShare::write(network, *data, provider ? provider->saveExtension() : "jpg");
  if (!photo) {
    share_outcome::refused(option);
    showAlert(localizedSharingText(KErrorText), localizedSharingText(KErrorText));
    return;
  }
  share_outcome::taken(option);
  showAlert(SocialFolderShare::makeAlert(network, *photo, sharingParentWindow()));
}

void RetouchViewController::shareProcessedImageToFlickr() {
  const int option = static_cast<int>(ShareOption::Flickr);
  std::optional<std::vector<uint8_t>> data = takeExportImageData();
  if (!data) {
    share_outcome::nothingToShare(option, "flickr");
    return;
  }
  const FlickrStarter::Start& start = FlickrStarter::start();
  if (!start) {
    ALGOTEST_LOG_ERROR("No Flickr upload is part of this build; the photo is dropped");
    share_outcome::refused(option);
    return;
  }
  std::shared_ptr<platform::PlatformImage> image = platform::PlatformImage::fromEncodedData(data->data(), data->size());
  if (!image) {
    ALGOTEST_LOG_ERROR("The prepared photo cannot be read back for Flickr");
    share_outcome::refused(option);
    return;
  }
  share_outcome::taken(option);
  start(*this, std::move(image));
}

// ---- Host of the sharing back-ends ----

void RetouchViewController::DisplayWaitingCursorForSocialWithTitle(const std::string& title,
                                                                  std::function<void()> onCancel) {
  displayWaitCursorWithTitle(title, KEditingScreenParentViewType);
  RootMenu::rootMenu().offerProgressCancel(std::move(onCancel));
}

void RetouchViewController::RemoveWaitingCursorForSocial() { removeWaitCursor(); }

void RetouchViewController::DisplayWaitingCursorWithTitle(const std::string& title) {
  displayWaitCursorWithTitle(title, KWindowParentViewType);
}
