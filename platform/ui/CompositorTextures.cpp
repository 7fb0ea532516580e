// Uploading backing images as tiles and evicting the least recently shown ones.
#include "platform/ui/CompositorTextures.h"

#include "platform/ui/CompositorPrograms.h"

#include <GLES2/gl2.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace ui {

// Needs a GL context current, since the largest texture size is read from it.
CompositorTextures::CompositorTextures() {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // OpenGL ES 2 promises at least 64.
  m_maxTextureSize = std::max<int>(largest, 64);
}

CompositorTextures::~CompositorTextures() {
  // Deletes every tile's textures; the map itself goes with the object.
  for (auto& [identifier, entry] : m_entries) release(entry);
}

const std::vector<CompositorTextures::Tile>& CompositorTextures::tiles(uint64_t identifier, uint64_t version,
                                                                        const platform::PlatformImage& picture) {
  // A new identifier gets an empty entry here, so its first call always uploads; stamping
  // lastShown with the current frame keeps endFrame from evicting it this frame.
  Entry& entry = m_entries[identifier];
  entry.lastShown = m_frame;
  // A picture of zero width or height yields no tiles, so it goes through upload again on every
  // call.
  if (entry.tiles.empty() || entry.version != version) {
    upload(entry, picture);
    entry.version = version;
  }
  return entry.tiles;
}

void CompositorTextures::upload(Entry& entry, const platform::PlatformImage& picture) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  cairo_surface_t* surface = picture.surface();
  cairo_surface_flush(surface);
  const uint8_t* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The same tiling again reuses its textures.
  std::vector<Tile> tiles;
  // Tiles run row by row at the largest texture size: 5000 pixels wide with a 4096 limit gives
  // tiles at x 0 (4096 wide) and x 4096 (904 wide).
  for (int y = 0; y < height; y += m_maxTextureSize) {
    for (int x = 0; x < width; x += m_maxTextureSize) {
      tiles.push_back({0, x, y, std::min(m_maxTextureSize, width - x), std::min(m_maxTextureSize, height - y)});
    }
  }
  // Only the geometry is compared; on a match the kept texture names are copied in, so
  // glTexImage2D respecifies the same textures instead of making new ones.
  const bool sameTiling = tiles.size() == entry.tiles.size() &&
                          std::equal(tiles.begin(), tiles.end(), entry.tiles.begin(), [](const Tile& a, const Tile& b) {
                            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
                          });
  if (sameTiling) {
    tiles = entry.tiles;
  } else {
    release(entry);
  }
  // Each pixel is 4 bytes, so every row handed over is a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (Tile& tile : tiles) {
    if (tile.name == 0) glGenTextures(1, &tile.name);
    glBindTexture(GL_TEXTURE_2D, tile.name);
    setSmoothEdgeClamped();
    // cairo's rows of native-endian ARGB words; the shader swaps the channels back. A tile as
    // wide as the image is a run of whole rows; a narrower one is gathered first (OpenGL ES 2
    // has no row length for uploads).
    const uint8_t* first = pixels + static_cast<size_t>(tile.y) * stride + static_cast<size_t>(tile.x) * 4;
    const size_t rowBytes = static_cast<size_t>(tile.width) * 4;
    const uint8_t* data = first;
    // Rows are passed straight from the surface only when they lie back to back, with the tile
    // spanning the image and the stride equal to width times 4.
    if (tile.width != width || static_cast<size_t>(stride) != rowBytes) {
      m_scratch.resize(rowBytes * tile.height);
      for (int row = 0; row < tile.height; ++row) std::memcpy(&m_scratch[row * rowBytes], first + static_cast<size_t>(row) * stride, rowBytes);
      data = m_scratch.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tile.width, tile.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  entry.tiles = std::move(tiles);
  // The same tiling means the same image size, whose bytes are already counted.
  if (!sameTiling) {
    entry.bytes = static_cast<size_t>(width) * height * 4;
    m_bytes += entry.bytes;
  }
  ++m_uploads;
}

void CompositorTextures::release(Entry& entry) {
  for (Tile& tile : entry.tiles) glDeleteTextures(1, &tile.name);
  entry.tiles.clear();
  // The min keeps the unsigned total from wrapping below zero.
  m_bytes -= std::min(m_bytes, entry.bytes);
  entry.bytes = 0;
}

void CompositorTextures::forget(uint64_t identifier) {
  auto found = m_entries.find(identifier);
  if (found == m_entries.end()) return;
  release(found->second);
  m_entries.erase(found);
}

void CompositorTextures::endFrame() {
  if (m_bytes > m_budget) {
    // Candidates are gathered first because forget erases from the map being walked; entries shown
    // this frame never qualify, so the total may stay over budget.
    std::vector<std::pair<uint64_t, uint64_t>> unshown;  // last shown, identifier
    for (const auto& [identifier, entry] : m_entries) {
      if (entry.lastShown != m_frame) unshown.emplace_back(entry.lastShown, identifier);
    }
    // Pairs sort by last shown frame, oldest first, ties by identifier.
    std::sort(unshown.begin(), unshown.end());
    for (const auto& [lastShown, identifier] : unshown) {
      if (m_bytes <= m_budget) break;
      forget(identifier);
    }
  }
  ++m_frame;
}

}  // namespace ui
