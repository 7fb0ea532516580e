// Square thumbnails of photos, cut from the middle, made off the main thread.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace photo_thumbnail {

using Surface = std::shared_ptr<cairo_surface_t>;

// The photo scaled to cover a side x side square and cut to it (its middle kept); null when the
// file cannot be read. Safe on any thread.
Surface makeThumbnail(const std::string& path, int side);

}  // namespace photo_thumbnail
