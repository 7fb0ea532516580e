// The default device facts of the image providers.
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"

#include <atomic>

#include "iOSUtils/SysInfo/SysInfo.h"

namespace {

// Used when nothing is installed. Because work runs at once on the calling thread, the wait flag
// has no effect.
class DefaultEnvironment : public ImageProviderEnvironment {
 public:
  float maxImageSizeInMegapixelsSupported() override { return 0; }
  double getAvailableMemory() override { return SysInfo::sharedInfo().getAvailableMemory(); }
  void performOnMainThread(const std::function<void()>& work, bool) override { work(); }
};

// Atomic so that install and current may run on different threads. It only points at the
// environment and never owns it.
std::atomic<ImageProviderEnvironment*> g_installed{nullptr};

}  // namespace

uint64_t ImageProviderEnvironment::getFreeDiskspace() { return SysInfo::sharedInfo().getFreeDiskspace(); }

double ImageProviderEnvironment::mainScreenScale() { return SysInfo::sharedInfo().deviceProfile().scale; }

ImageProviderEnvironment& ImageProviderEnvironment::current() {
  static DefaultEnvironment defaultEnvironment;
  // Loads the pointer once, so the test and the returned reference agree even while install runs.
  ImageProviderEnvironment* installed = g_installed.load();
  return installed ? *installed : defaultEnvironment;
}

void ImageProviderEnvironment::install(ImageProviderEnvironment* environment) { g_installed = environment; }
