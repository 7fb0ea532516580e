// Loading a library photo's thumbnail, and its cloud copy when it has no other.
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnPHAsset.h"

#include "platform/ui/Screen.h"

ThumbnailLoaderBasedOnPHAsset::ThumbnailLoaderBasedOnPHAsset(platform::ImageManager& imageManager)
    : m_imageManager(imageManager) {}

// The token is released first so that a late result finds it expired and never reaches this
// loader, and then any request still running is cancelled.
ThumbnailLoaderBasedOnPHAsset::~ThumbnailLoaderBasedOnPHAsset() {
  m_requestToken.reset();
  if (m_thumbnailRequestID != platform::kInvalidImageRequestID) m_imageManager.cancelImageRequest(m_thumbnailRequestID);
}

platform::ImageManager::ResultHandler ThumbnailLoaderBasedOnPHAsset::handlerForNewRequest(
    void (ThumbnailLoaderBasedOnPHAsset::*handle)(const platform::ImageRequestResult&)) {
  // Each new request replaces the token. The previous request's handler then holds an expired weak
  // pointer, so only the latest request can call into the loader.
  m_requestToken = std::make_shared<int>();
  return [this, handle, token = std::weak_ptr<int>(m_requestToken)](const platform::ImageRequestResult& result) {
    // A stopped or destroyed loader, or a replaced request, drops its result here before this is
    // used.
    if (token.expired()) return;
    (this->*handle)(result);
  };
}

void ThumbnailLoaderBasedOnPHAsset::loadThumbnail() {
  // Nothing is asked for without an asset.
  if (!m_asset) return;
  platform::ImageRequestOptions options;
  options.version = platform::ImageRequestVersion::Current;
  options.deliveryMode = platform::ImageRequestDeliveryMode::Opportunistic;
  // The first request stays on the device, uses fast resizing and asks for the view's target size.
  options.networkAccessAllowed = false;
  options.resizeMode = platform::ImageRequestResizeMode::Fast;
  const ui::Size size = targetSize();
  // The ID is kept so that stopping or destruction can cancel this request.
  m_thumbnailRequestID =
      m_imageManager.requestImageForAsset(*m_asset, {size.width, size.height}, platform::ImageContentMode::AspectFit,
                                          options, handlerForNewRequest(&ThumbnailLoaderBasedOnPHAsset::thumbnailArrived));
}

void ThumbnailLoaderBasedOnPHAsset::thumbnailArrived(const platform::ImageRequestResult& result) {
  if (result.image) {
    showPicture(result);
    return;
  }
  // Without an image, only a cloud copy is tried next, and only when the result says the photo is
  // in the cloud.
  if (!result.inCloud) return;
  // The spinner turns while the copy downloads.
  if (delegate()) delegate()->startActivityIndicator();
  platform::ImageRequestOptions options;
  options.version = platform::ImageRequestVersion::Current;
  options.deliveryMode = platform::ImageRequestDeliveryMode::HighQualityFormat;
  options.networkAccessAllowed = true;
  // The new handler replaces the token, so any further result of the first request is ignored. The
  // download asks for the maximum size and allows network access.
  m_thumbnailRequestID =
      m_imageManager.requestImageForAsset(*m_asset, platform::kImageManagerMaximumSize, platform::ImageContentMode::AspectFit,
                                          options, handlerForNewRequest(&ThumbnailLoaderBasedOnPHAsset::cloudCopyArrived));
}

void ThumbnailLoaderBasedOnPHAsset::cloudCopyArrived(const platform::ImageRequestResult& result) {
  // A failed download leaves the spinner turning.
  if (!result.image) return;
  // The spinner stops only once a picture has come.
  if (delegate()) delegate()->stopActivityIndicator();
  showPicture(result);
}

void ThumbnailLoaderBasedOnPHAsset::showPicture(const platform::ImageRequestResult& result) {
  // The picture was asked for in pixels: at the screen's scale it fills the view's points.
  if (delegate()) delegate()->setThumbnail(ui::Image::imageWithPicture(result.image, ui::Screen::mainScreen().scale()));
}

void ThumbnailLoaderBasedOnPHAsset::stopThumbnailLoading() {
  // Token, cancellation and ID are cleared together, so the destructor does not cancel this
  // request a second time, and any view the delegate owns is left without a picture.
  m_requestToken.reset();
  m_imageManager.cancelImageRequest(m_thumbnailRequestID);
  m_thumbnailRequestID = platform::kInvalidImageRequestID;
  if (delegate()) delegate()->setThumbnail(nullptr);
}
