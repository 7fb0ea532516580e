// Where the editing screen hands a photo for an upload to Flickr: a starter the upload service registers.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "iOSUtils/SocialNetworks/SocialDelegate.h"

namespace platform {
class PlatformImage;
}

// The upload service registers its start once at launch; a host (the editing screen) then starts an
// upload of its photo without knowing the service. Main thread only.
class FlickrStarter {
 public:
  // Starts an upload of the image with the host as the service's delegate (not owned; it outlives
  // the service, which ends itself).
  using Start = std::function<void(SocialDelegate& host, std::shared_ptr<platform::PlatformImage> image)>;

  // Replaces the registered start; an empty one unregisters it.
  static void registerStart(Start start) { registered() = std::move(start); }
  // The registered start, empty until one is registered.
  static const Start& start() { return registered(); }

 private:
  static Start& registered() {
    static Start start;
    return start;
  }
};
