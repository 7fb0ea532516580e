// The in-process clipboard and the process's choice of clipboard.
#include "platform/Clipboard.h"

#include <atomic>
#include <mutex>

#include "platform/PlatformImage.h"

namespace platform {
namespace {

class InProcessClipboard : public Clipboard {
 public:
  std::shared_ptr<PlatformImage> image() const override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_image;
  }
  void setImage(std::shared_ptr<PlatformImage> image) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_image = std::move(image);
  }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<PlatformImage> m_image;
};

std::atomic<Clipboard*> g_installed{nullptr};

}  // namespace

std::unique_ptr<Clipboard> createInProcessClipboard() { return std::make_unique<InProcessClipboard>(); }

Clipboard& Clipboard::general() {
  if (Clipboard* installed = g_installed.load()) return *installed;
  static InProcessClipboard own;
  return own;
}

void Clipboard::install(Clipboard* clipboard) { g_installed.store(clipboard); }

}  // namespace platform
