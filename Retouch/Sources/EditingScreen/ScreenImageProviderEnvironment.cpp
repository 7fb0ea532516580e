// The device facts the image providers ask for.
#include "Retouch/Sources/EditingScreen/ScreenImageProviderEnvironment.h"

#include "Retouch/Sources/UserInterface/Settings.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/RunLoop.h"

// Forwards to the shared settings, so a change the user makes there applies to the next image a
// provider opens.
float ScreenImageProviderEnvironment::maxImageSizeInMegapixelsSupported() {
  return Settings::sharedSettings().maxImageSizeInMegapixelsSupported();
}

double ScreenImageProviderEnvironment::getAvailableMemory() { return SysInfo::sharedInfo().getAvailableMemory(); }

// Hands the work to the main run loop; wait is passed on unchanged.
void ScreenImageProviderEnvironment::performOnMainThread(const std::function<void()>& work, bool wait) {
  platform::RunLoop::main().performOnMainThread(work, wait);
}
