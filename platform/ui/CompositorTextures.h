// The compositor's textures of layers' backing images, kept within a memory budget.
#pragma once

#include "platform/PlatformImage.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ui {

// Keyed by layer identifier (never reused). A backing image is uploaded again only when its
// version changes; textures of layers no longer shown (hidden, faded out, scrolled away) stay
// until the budget is exceeded, the least recently shown evicted first, so that a panel fading in
// again needs no upload. A backing wider or taller than the GPU's largest texture is split into
// tiles that each fit. Runs with the window's context current.
class CompositorTextures {
 public:
  static constexpr size_t kDefaultBudgetBytes = size_t(96) << 20;

  CompositorTextures();
  ~CompositorTextures();
  CompositorTextures(const CompositorTextures&) = delete;
  CompositorTextures& operator=(const CompositorTextures&) = delete;

  // A part of a backing image in its own texture: x, y, width, height in the image's pixels.
  struct Tile {
    unsigned name = 0;
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The tiles showing the picture (uploaded now when the version differs from the kept one);
  // marks them shown in the current frame.
  const std::vector<Tile>& tiles(uint64_t identifier, uint64_t version, const platform::PlatformImage& picture);
  // Drops the textures of a layer that no longer exists.
  void forget(uint64_t identifier);
  // Ends a frame: evicts textures not shown in it, least recently shown first, until the kept
  // bytes fit the budget.
  void endFrame();

  void setBudget(size_t bytes) { m_budget = bytes; }
  size_t bytes() const { return m_bytes; }
  int maxTextureSize() const { return m_maxTextureSize; }
  uint64_t uploads() const { return m_uploads; }

 private:
  struct Entry {
    std::vector<Tile> tiles;
    uint64_t version = 0;
    size_t bytes = 0;
    uint64_t lastShown = 0;
  };
  void upload(Entry& entry, const platform::PlatformImage& picture);
  void release(Entry& entry);

  std::unordered_map<uint64_t, Entry> m_entries;
  std::vector<uint8_t> m_scratch;
  uint64_t m_frame = 1;
  size_t m_bytes = 0;
  size_t m_budget = kDefaultBudgetBytes;
  int m_maxTextureSize = 0;
  uint64_t m_uploads = 0;
};

}  // namespace ui
