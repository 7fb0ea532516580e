// A view showing an image, placed in its bounds by a content mode.
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
                         TopLeft, TopRight, BottomLeft, BottomRight };

// Shows the highlighted image while highlighted (when it has one). Takes no touches by default.
class ImageView : public View {
 public:
  explicit ImageView(const Rect& frame = {});
  // A view the image's size, at the origin.
  explicit ImageView(ImagePtr image);

  const ImagePtr& image() const { return m_image; }
  void setImage(ImagePtr image);
  const ImagePtr& highlightedImage() const { return m_highlightedImage; }
  void setHighlightedImage(ImagePtr image);
  bool isHighlighted() const { return m_highlighted; }
  void setHighlighted(bool highlighted);
  ContentMode contentMode() const { return m_contentMode; }
  void setContentMode(ContentMode mode);
  // Draws the image darkened, as a pressed button without a pressed image shows it.
  void setDimmed(bool dimmed);

  Size sizeThatFits(const Size& size) const override;

  // Where an image of that size goes in bounds under the mode.
  static Rect placement(ContentMode mode, const Size& image, const Rect& bounds);

 private:
  void draw(cairo_t* cr, const Rect& bounds) const;
  // The image's own picture when it fills the bounds undimmed, which the layer then shows
  // without drawing a copy.
  std::shared_ptr<const platform::PlatformImage> pictureShownAsIs(const Rect& bounds) const;
  template <typename T>
  void changeTo(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    setNeedsDisplay();
  }
  const ImagePtr& shownImage() const;

  ImagePtr m_image;
  ImagePtr m_highlightedImage;
  bool m_highlighted = false;
  bool m_dimmed = false;
  ContentMode m_contentMode = ContentMode::ScaleToFill;
};

}  // namespace ui
