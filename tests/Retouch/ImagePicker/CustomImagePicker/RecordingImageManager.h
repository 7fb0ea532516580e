// An image manager that records the gallery's requests and answers them when a test says so.
#pragma once

#include "platform/ImageManager.h"
#include "platform/PlatformImage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace gallerytest {

class RecordingImageManager : public platform::ImageManager {
 public:
  struct Request {
    platform::ImageRequestID id;
    platform::PhotoAsset asset;
    platform::ImageTargetSize targetSize;
    platform::ImageContentMode contentMode;
    platform::ImageRequestOptions options;
    ResultHandler handler;
  };

  platform::ImageRequestID requestImageForAsset(const platform::PhotoAsset& asset, platform::ImageTargetSize targetSize,
                                                platform::ImageContentMode contentMode,
                                                const platform::ImageRequestOptions& options,
                                                ResultHandler resultHandler) override {
    requests.push_back({++m_lastID, asset, targetSize, contentMode, options, std::move(resultHandler)});
    return m_lastID;
  }
  void cancelImageRequest(platform::ImageRequestID requestID) override { cancelled.push_back(requestID); }

  // Calls the request's handler, cancelled or not: a result already on its way when it was cancelled.
  void answer(platform::ImageRequestID id, const platform::ImageRequestResult& result) {
    const auto found = std::find_if(requests.begin(), requests.end(), [id](const Request& r) { return r.id == id; });
    if (found != requests.end()) found->handler(result);
  }

  // A plain picture of the colour, as a result.
  static platform::ImageRequestResult picture(uint8_t red, uint8_t green, uint8_t blue, bool degraded = false) {
    std::vector<uint8_t> rgba(8 * 6 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red, rgba[i + 1] = green, rgba[i + 2] = blue, rgba[i + 3] = 255;
    return {platform::PlatformImage::fromRGBA(rgba.data(), 8, 6, 0, platform::ImageOrientation::Up), degraded, false, {}};
  }
  static platform::ImageRequestResult inTheCloud() { return {nullptr, false, true, {}}; }
  static platform::ImageRequestResult nothing() { return {nullptr, false, false, "unreadable"}; }

  std::vector<Request> requests;
  std::vector<platform::ImageRequestID> cancelled;

 private:
  platform::ImageRequestID m_lastID = 0;
};

}  // namespace gallerytest
