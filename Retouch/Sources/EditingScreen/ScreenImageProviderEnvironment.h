// The device facts the image providers ask for, answered by the screens' settings and device information.
#pragma once

#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"

// The megapixel limit the user chose in the settings, the device's free memory, and the main run
// loop for work that must run on the main thread.
class ScreenImageProviderEnvironment : public ImageProviderEnvironment {
 public:
  float maxImageSizeInMegapixelsSupported() override;
  double getAvailableMemory() override;
  void performOnMainThread(const std::function<void()>& work, bool wait) override;
};
