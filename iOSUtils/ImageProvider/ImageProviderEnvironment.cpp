// The default device facts of the image providers.
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class DefaultEnvironment : public ImageProviderEnvironment {
 public:
  float maxImageSizeInMegapixelsSupported() override { return 0; }
  double getAvailableMemory() override { return availableMemoryFromMeminfo(); }
  void performOnMainThread(const std::function<void()>& work, bool) override { work(); }
};

std::atomic<ImageProviderEnvironment*> g_installed{nullptr};

}  // namespace

ImageProviderEnvironment& ImageProviderEnvironment::current() {
  static DefaultEnvironment defaultEnvironment;
  ImageProviderEnvironment* installed = g_installed.load();
  return installed ? *installed : defaultEnvironment;
}

void ImageProviderEnvironment::install(ImageProviderEnvironment* environment) { g_installed = environment; }

double availableMemoryFromMeminfo(const char* path) {
  std::ifstream meminfo(path);
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    double kibibytes = 0;
    if (fields >> key >> kibibytes && key == "MemAvailable:") return kibibytes / 1024.0;
  }
  return 0;
}
