// The in-process clipboard and the process's choice of clipboard.
#include "platform/Clipboard.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "algotest/algotest/algotest_log.h"
#include "platform/PlatformImage.h"

namespace platform {
namespace {

// Holds one picture behind a mutex that every read and write takes, so any thread may use it;
// image() hands out shared ownership of the same picture object, so a later setImage replaces the
// pointer without changing a picture already handed out.
class InProcessClipboard : public Clipboard {
 public:
  std::shared_ptr<PlatformImage> image() const override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_image;
  }
  bool setImage(std::shared_ptr<PlatformImage> image) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_image = std::move(image);
    return true;
  }
  // The type is checked before anything is decoded, and it keeps the decoded picture rather than
  // the bytes; a wrong type or bytes that do not decode leave the current picture in place.
  bool setEncodedImage(const std::vector<uint8_t>& bytes, const std::string& mimeType) override {
    if (!checkClipboardImageType(mimeType)) return false;
    std::shared_ptr<PlatformImage> image = PlatformImage::fromEncodedData(bytes.data(), bytes.size());
    if (!image) {
      ALGOTEST_LOG_ERROR("The clipboard was given %zu bytes of %s that do not decode", bytes.size(), mimeType.c_str());
      return false;
    }
    return setImage(std::move(image));
  }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<PlatformImage> m_image;
};

// Atomic so that install and general may run on different threads; it only points at a clipboard
// and never owns or deletes it.
std::atomic<Clipboard*> g_installed{nullptr};

}  // namespace

bool checkClipboardImageType(const std::string& mimeType) {
  const std::vector<std::string>& types = Clipboard::imageTypes();
  // An exact string match, so "image/PNG" or "image/jpg" is refused.
  if (std::find(types.begin(), types.end(), mimeType) != types.end()) return true;
  ALGOTEST_LOG_ERROR("The clipboard takes no pictures of type \"%s\"", mimeType.c_str());
  return false;
}

const std::vector<std::string>& Clipboard::imageTypes() {
  static const std::vector<std::string> types{"image/png", "image/jpeg", "image/tiff"};
  return types;
}

std::unique_ptr<Clipboard> createInProcessClipboard() { return std::make_unique<InProcessClipboard>(); }

// The installed pointer is read on every call, and the fallback is one static made on first use,
// so install(nullptr) returns to the same in-process clipboard with its picture still there.
Clipboard& Clipboard::general() {
  if (Clipboard* installed = g_installed.load()) return *installed;
  static InProcessClipboard own;
  return own;
}

void Clipboard::install(Clipboard* clipboard) { g_installed.store(clipboard); }

}  // namespace platform
