// Square thumbnails of photos, cut from the middle, made off the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/PlatformImage.h"

namespace photo_thumbnail {

// The photo scaled to cover a side x side square and cut to it (its middle kept); the broken-file
// placeholder when the file cannot be decoded; null for a side below 1. Safe on any thread.
std::shared_ptr<const platform::PlatformImage> makeThumbnail(const std::string& path, int side);

// The side x side square shown for a photo that cannot be decoded: a dark cell crossed by a
// lighter diagonal pair, unlike the plain cell of a thumbnail still being made.
std::shared_ptr<const platform::PlatformImage> brokenFilePlaceholder(int side);

}  // namespace photo_thumbnail
