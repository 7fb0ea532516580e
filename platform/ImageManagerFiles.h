// The image manager over the folder photo library: pictures decoded from the asset's file.
#pragma once

#include "platform/BackgroundWork.h"
#include "platform/DecodeBudget.h"
#include "platform/ImageManager.h"
#include "platform/PictureCache.h"

#include <map>
#include <memory>

namespace platform {

// Decodes on a concurrent queue, one work item per request. Opportunistic delivery hands over
// the camera's EXIF thumbnail first when the file has one, then the photo fitted to the target;
// a file that cannot be read or decoded gets one result without a picture. A fitted picture the
// cache holds for the file as it is now is the only result; one decoded is kept there. Decodes
// wait for their share of the budget before they read the file. The folder library keeps no cloud
// copies, so nothing is ever "in the cloud" here.
class FileImageManager final : public ImageManager {
 public:
  // The cache and the budget outlive the queue's work (declared before the queue, or never destroyed).
  FileImageManager(ConcurrentQueue& queue, PictureCache& cache, DecodeBudget& budget);
  // Requests still running deliver nothing more.
  ~FileImageManager() override;

  ImageRequestID requestImageForAsset(const PhotoAsset& asset, ImageTargetSize targetSize, ImageContentMode contentMode,
                                      const ImageRequestOptions& options, ResultHandler resultHandler) override;
  void cancelImageRequest(ImageRequestID requestID) override;

 private:
  struct Request;
  // The requests not yet finished or cancelled, by identifier. Main thread only; shared with the
  // results on their way there, which take finished requests out.
  using Requests = std::map<ImageRequestID, std::shared_ptr<Request>>;

  // On the queue: reads the file and makes the pictures the delivery mode asks for.
  static void run(PictureCache& cache, DecodeBudget& budget, const std::shared_ptr<Requests>& requests,
                  const std::shared_ptr<Request>& request);
  // The fitted picture from the file's bytes, within the budget; null with the error set, or
  // without it when the request was cancelled or ended with the camera's thumbnail.
  static std::shared_ptr<const PlatformImage> decode(DecodeBudget& budget, const std::shared_ptr<Requests>& requests,
                                                     const std::shared_ptr<Request>& request, std::string& error);
  // Hands a result to the main thread, where it reaches the handler unless the request was
  // cancelled by then; the last result also retires the request.
  static void deliver(const std::shared_ptr<Requests>& requests, const std::shared_ptr<Request>& request,
                      ImageRequestResult result, bool last);

  ConcurrentQueue& m_queue;
  PictureCache& m_cache;
  DecodeBudget& m_budget;
  std::shared_ptr<Requests> m_requests = std::make_shared<Requests>();
  ImageRequestID m_lastRequestID = kInvalidImageRequestID;
};

}  // namespace platform
