// The file image manager's requests: work on the concurrent queue, results on the main thread.
#include "platform/ImageManagerFiles.h"

#include "platform/ImageManagerPictures.h"
#include "platform/OutsideFile.h"
#include "platform/RunLoop.h"

#include <atomic>

namespace platform {

// One request as the worker and the main thread share it.
struct FileImageManager::Request {
  ImageRequestID id;
  PhotoAsset asset;
  ImageTargetSize targetSize;
  ImageContentMode contentMode;
  ImageRequestOptions options;
  ResultHandler resultHandler;  // called on the main thread only
  std::atomic<bool> cancelled{false};
};

void FileImageManager::deliver(const std::shared_ptr<Requests>& requests, const std::shared_ptr<Request>& request,
                            ImageRequestResult result, bool last) {
  RunLoop::main().performOnMainThread(
      [requests, request, result = std::move(result), last] {
        if (request->cancelled.load()) return;
        if (last) requests->erase(request->id);
        request->resultHandler(result);
      },
      false);
}

void FileImageManager::run(const std::shared_ptr<Requests>& requests, const std::shared_ptr<Request>& request) {
  if (request->cancelled.load()) return;
  const OutsideFileBytes file = readOutsideFile(request->asset.path);
  if (!file.read()) {
    deliver(requests, request, ImageRequestResult{nullptr, false, false, file.failure}, true);
    return;
  }
  const ImageRequestDeliveryMode delivery = request->options.deliveryMode;
  if (delivery != ImageRequestDeliveryMode::HighQualityFormat) {
    if (auto thumbnail = embeddedExifThumbnail(file.bytes.data(), file.bytes.size())) {
      const bool last = delivery == ImageRequestDeliveryMode::FastFormat;
      deliver(requests, request, ImageRequestResult{std::move(thumbnail), !last, false, {}}, last);
      if (last) return;
    }
  }
  // A cell scrolled away meanwhile: the decode would be wasted.
  if (request->cancelled.load()) return;
  auto picture = fittedPicture(file.bytes.data(), file.bytes.size(), request->targetSize, request->contentMode);
  std::string error = picture ? std::string() : request->asset.path + ": the picture cannot be decoded";
  deliver(requests, request, ImageRequestResult{std::move(picture), false, false, std::move(error)}, true);
}

ImageManager& ImageManager::defaultManager() {
  // Never destroyed: requests may still be running when the process ends.
  static FileImageManager* manager = new FileImageManager(ConcurrentQueue::global());
  return *manager;
}

FileImageManager::FileImageManager(ConcurrentQueue& queue) : m_queue(queue) {}

FileImageManager::~FileImageManager() {
  for (const auto& [id, request] : *m_requests) request->cancelled.store(true);
}

ImageRequestID FileImageManager::requestImageForAsset(const PhotoAsset& asset, ImageTargetSize targetSize,
                                                      ImageContentMode contentMode, const ImageRequestOptions& options,
                                                      ResultHandler resultHandler) {
  m_lastRequestID = m_lastRequestID == INT32_MAX ? 1 : m_lastRequestID + 1;
  auto request = std::make_shared<Request>();
  request->id = m_lastRequestID;
  request->asset = asset;
  request->targetSize = targetSize;
  request->contentMode = contentMode;
  request->options = options;
  request->resultHandler = std::move(resultHandler);
  (*m_requests)[request->id] = request;
  m_queue.async([requests = m_requests, request] { run(requests, request); });
  return request->id;
}

void FileImageManager::cancelImageRequest(ImageRequestID requestID) {
  const auto found = m_requests->find(requestID);
  if (found == m_requests->end()) return;
  found->second->cancelled.store(true);
  m_requests->erase(found);
}

}  // namespace platform
