// The custom gallery's look: bar heights, spacings, the tiles' font, per-row counts and the text
// measure its bars and tiles lay out by.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// Static helpers of the gallery's look.
class VisualSettings {
 public:
  // Thumbnails per row: first with the view wider than high, then otherwise.
  struct ElementsInRow {
    uint64_t landscape;
    uint64_t portrait;
    bool operator==(const ElementsInRow&) const = default;
  };

  // 30 on a tablet, 40 on a phone.
  static double navigationBarHeight();
  static double toolBarHeight();
  // Between thumbnails and between album tiles.
  static double spaceBetweenElements() { return 2; }
  static double spaceBetweenCollections() { return 2; }
  static double collectionViewFontSize() { return 14; }
  static const char* collectionViewFontName() { return "Roboto-Light"; }

  // The size of the text set on one line per paragraph in the font (its only attribute), each side
  // rounded up to a whole point; (0, 0) without a font or text.
  static ui::Size getTextBoundsUsingFont(const std::optional<ui::Font>& font, const std::string& text);
  // The same for "W": the height of one line.
  static ui::Size getTextBoundsUsingFont(const std::optional<ui::Font>& font);

  // The counts for a preview mode (0 small, 1 medium, 2 one per row) on this device; a mode the
  // gallery does not know counts as 0.
  static ElementsInRow elementsInRow(uint64_t mode);
  static ElementsInRow elementsInRowPhone(uint64_t mode);
  static ElementsInRow elementsInRowPad(uint64_t mode);
};
