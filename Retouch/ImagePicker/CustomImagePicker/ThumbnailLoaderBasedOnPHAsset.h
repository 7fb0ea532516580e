// The thumbnail loader of a photo library asset, through the image manager.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerThumbnailLoader.h"
#include "platform/ImageManager.h"

#include <memory>
#include <optional>

// Asks the image manager for the asset's picture at the delegate's size, showing each picture
// that arrives (a quick one, then a better one). An asset kept only in the cloud turns the spinner
// on and is fetched whole, with network access, until it arrives. Idle with identifier 0, loading
// with the first request's, or loading from the cloud with the second's; stopping returns to idle.
class ThumbnailLoaderBasedOnPHAsset : public CustomImagePickerThumbnailLoader {
 public:
  explicit ThumbnailLoaderBasedOnPHAsset(platform::ImageManager& imageManager = platform::ImageManager::defaultManager());
  // Whatever is still on its way is dropped.
  ~ThumbnailLoaderBasedOnPHAsset() override;

  // Without an asset nothing happens.
  void loadThumbnail() override;
  // Cancels the request under way (0 when none), forgets it and clears the delegate's picture.
  void stopThumbnailLoading() override;

  const std::optional<platform::PhotoAsset>& asset() const { return m_asset; }
  void setAsset(std::optional<platform::PhotoAsset> asset) { m_asset = std::move(asset); }
  platform::ImageRequestID thumbnailRequestID() const { return m_thumbnailRequestID; }
  void setThumbnailRequestID(platform::ImageRequestID requestID) { m_thumbnailRequestID = requestID; }

 private:
  // Starts a new request token and answers a handler that reaches this loader only while that
  // request is still its own.
  platform::ImageManager::ResultHandler handlerForNewRequest(void (ThumbnailLoaderBasedOnPHAsset::*handle)(
      const platform::ImageRequestResult&));
  void thumbnailArrived(const platform::ImageRequestResult& result);
  void cloudCopyArrived(const platform::ImageRequestResult& result);
  void showPicture(const platform::ImageRequestResult& result);

  platform::ImageManager& m_imageManager;
  std::optional<platform::PhotoAsset> m_asset;
  platform::ImageRequestID m_thumbnailRequestID = platform::kInvalidImageRequestID;
  // Replaced by each request and dropped on stop and at the end: a result from an older request
  // finds it gone and changes nothing.
  std::shared_ptr<int> m_requestToken;
};
