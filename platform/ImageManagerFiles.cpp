// The file image manager's requests: work on the concurrent queue, results on the main thread.
#include "platform/ImageManagerFiles.h"

#include "platform/AppFolders.h"
#include "platform/ImageManagerPictures.h"
#include "platform/OutsideFile.h"
#include "platform/RunLoop.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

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

namespace {

// The first bytes of a file, where a picture's header and its format's marks are.
constexpr size_t kHeadBytes = 64 * 1024;

std::vector<uint8_t> headOf(const std::string& path) {
  const OutsideFileStream file = openOutsideFile(path);
  if (!file.opened()) return {};
  std::vector<uint8_t> head(kHeadBytes);
  head.resize(std::fread(head.data(), 1, head.size(), file.file.get()));
  return head;
}

// The gallery's caches: the fitted pictures of the library (memory, and the caches folder), and the
// memory of the decodes running at once.
constexpr size_t kCachedPictureBytes = size_t{96} << 20;
constexpr uint64_t kCachedFileBytes = uint64_t{256} << 20;
constexpr uint64_t kDecodeBudgetBytes = uint64_t{192} << 20;

}  // namespace

void FileImageManager::run(PictureCache& cache, DecodeBudget& budget, const std::shared_ptr<Requests>& requests,
                           const std::shared_ptr<Request>& request) {
  if (request->cancelled.load()) return;
  // The largest size is the whole picture, the editor's to hold, not the cache's.
  const bool fitted = request->targetSize.width > 0 && request->targetSize.height > 0;
  const std::optional<PictureCache::Key> key =
      fitted ? PictureCache::keyOf(request->asset.path, request->targetSize, request->contentMode) : std::nullopt;
  if (key) {
    if (auto cached = cache.find(*key)) {
      deliver(requests, request, ImageRequestResult{std::move(cached), false, false, {}}, true);
      return;
    }
  }
  std::string error;
  auto picture = decode(budget, requests, request, error);
  if (!picture && error.empty()) return;
  if (picture && key) cache.store(*key, picture);
  deliver(requests, request, ImageRequestResult{std::move(picture), false, false, std::move(error)}, true);
}

std::shared_ptr<const PlatformImage> FileImageManager::decode(DecodeBudget& budget,
                                                             const std::shared_ptr<Requests>& requests,
                                                             const std::shared_ptr<Request>& request, std::string& error) {
  const std::string& path = request->asset.path;
  const std::vector<uint8_t> head = headOf(path);
  std::optional<ImageHeader> header = PlatformImage::readHeader(head.data(), head.size());
  // A TIFF keeps its directory anywhere, often behind the pixels.
  if (!header) header = PlatformImage::readHeader(path);
  const uint64_t decodeBytes =
      header ? fittedDecodeBytes(head.data(), head.size(), *header, request->targetSize, request->contentMode) : 0;
  std::error_code noSize;
  const uint64_t fileBytes = std::filesystem::file_size(path, noSize);
  const DecodeBudget::Share share(budget, (noSize ? 0 : fileBytes) + decodeBytes);
  if (request->cancelled.load()) return nullptr;
  const OutsideFileBytes file = readOutsideFile(path);
  if (!file.read()) {
    error = file.failure;
    return nullptr;
  }
  const ImageRequestDeliveryMode delivery = request->options.deliveryMode;
  if (delivery != ImageRequestDeliveryMode::HighQualityFormat) {
    if (auto thumbnail = embeddedExifThumbnail(file.bytes.data(), file.bytes.size())) {
      const bool last = delivery == ImageRequestDeliveryMode::FastFormat;
      deliver(requests, request, ImageRequestResult{std::move(thumbnail), !last, false, {}}, last);
      if (last) return nullptr;
    }
  }
  // A cell scrolled away meanwhile: the decode would be wasted.
  if (request->cancelled.load()) return nullptr;
  auto picture = fittedPicture(file.bytes.data(), file.bytes.size(), request->targetSize, request->contentMode);
  if (!picture) error = path + ": the picture cannot be decoded";
  return picture;
}

ImageManager& ImageManager::defaultManager() {
  // Never destroyed: requests may still be running when the process ends.
  static PictureCache* cache = new PictureCache(cachesFolder() + "/Pictures", kCachedPictureBytes, kCachedFileBytes);
  static DecodeBudget* budget = new DecodeBudget(kDecodeBudgetBytes);
  static FileImageManager* manager = new FileImageManager(ConcurrentQueue::global(), *cache, *budget);
  return *manager;
}

FileImageManager::FileImageManager(ConcurrentQueue& queue, PictureCache& cache, DecodeBudget& budget)
    : m_queue(queue), m_cache(cache), m_budget(budget) {}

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
  m_queue.async([&cache = m_cache, &budget = m_budget, requests = m_requests, request] {
    run(cache, budget, requests, request);
  });
  return request->id;
}

void FileImageManager::cancelImageRequest(ImageRequestID requestID) {
  const auto found = m_requests->find(requestID);
  if (found == m_requests->end()) return;
  found->second->cancelled.store(true);
  m_requests->erase(found);
}

}  // namespace platform
