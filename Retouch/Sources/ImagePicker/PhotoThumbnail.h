// Square thumbnails of photos, cut from the middle, made off the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/PlatformImage.h"

namespace photo_thumbnail {

// The photo scaled to cover a side x side square and cut to it (its middle kept); null when the
// file cannot be read. Safe on any thread.
std::shared_ptr<const platform::PlatformImage> makeThumbnail(const std::string& path, int side);

}  // namespace photo_thumbnail
