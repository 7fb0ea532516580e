// Pictures of the photo library's assets at the size a view shows them, fetched asynchronously.
#pragma once

#include "platform/PhotoAlbums.h"
#include "platform/PlatformImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Names a request so that it can be cancelled; 0 names none.
using ImageRequestID = int32_t;
constexpr ImageRequestID kInvalidImageRequestID = 0;

// A size in pixels.
struct ImageTargetSize {
  double width = 0;
  double height = 0;
  bool operator==(const ImageTargetSize&) const = default;
};
// Asks for the whole picture, as large as it is.
constexpr ImageTargetSize kImageManagerMaximumSize{-1, -1};

// How the picture meets the target size; the picture is never made larger than it is.
enum class ImageContentMode { AspectFit, AspectFill };

// Opportunistic: a quick, rough picture first when one is at hand (marked degraded), then the one
// asked for. HighQualityFormat: only the one asked for. FastFormat: one picture, the quickest.
enum class ImageRequestDeliveryMode { Opportunistic, HighQualityFormat, FastFormat };
enum class ImageRequestResizeMode { None, Fast, Exact };
enum class ImageRequestVersion { Current, Unadjusted, Original };

struct ImageRequestOptions {
  ImageRequestVersion version = ImageRequestVersion::Current;
  ImageRequestDeliveryMode deliveryMode = ImageRequestDeliveryMode::Opportunistic;
  ImageRequestResizeMode resizeMode = ImageRequestResizeMode::Fast;
  // Whether a copy kept only in the cloud may be downloaded.
  bool networkAccessAllowed = false;
};

// One answer to a request. Without a picture, the flags say why.
struct ImageRequestResult {
  // Upright by its orientation (the picture's width() and height() are the sides shown).
  std::shared_ptr<const PlatformImage> image;
  // A quick picture; a better one follows.
  bool degraded = false;
  // The asset exists only in the cloud and the request allowed no download.
  bool inCloud = false;
  // Why there is no picture, for the log.
  std::string error;
};

// Hands out pictures of assets. Requests are made and cancelled on the main thread, and every
// result reaches its handler on the main thread; a cancelled request's handler is not called again.
class ImageManager {
 public:
  using ResultHandler = std::function<void(const ImageRequestResult&)>;

  virtual ~ImageManager() = default;

  // The manager over the folder photo library's files.
  static ImageManager& defaultManager();

  virtual ImageRequestID requestImageForAsset(const PhotoAsset& asset, ImageTargetSize targetSize,
                                              ImageContentMode contentMode, const ImageRequestOptions& options,
                                              ResultHandler resultHandler) = 0;
  // Cancelling 0 or a finished request does nothing.
  virtual void cancelImageRequest(ImageRequestID requestID) = 0;
};

}  // namespace platform
