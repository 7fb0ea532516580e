// A button: titles, colours, images and background images per control state, with insets and alignment.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A state without a value of its own shows the normal state's. The image sits left of the title
// and the two are placed together in the bounds less the content insets by the alignments; the
// title and image insets then shift each. The background image fills the bounds. Pressed without
// a highlighted image, the image is drawn darkened; disabled without a disabled image, the image
// and the background image are drawn faded, as every disabled control is. Subclasses place the parts their own way by
// overriding the rectangle hooks, which layout asks each time.
class Button : public Control {
 public:
  explicit Button(const Rect& frame = {});

  void setTitle(const std::string& title, unsigned state);
  void setTitleColor(const Color& color, unsigned state);
  void setImage(ImagePtr image, unsigned state);
  void setBackgroundImage(ImagePtr image, unsigned state);
  std::string titleForState(unsigned state) const;
  Color titleColorForState(unsigned state) const;
  ImagePtr imageForState(unsigned state) const;
  ImagePtr backgroundImageForState(unsigned state) const;

  const std::string& currentTitle() const { return m_titleLabel->text(); }
  Label& titleLabel() { return *m_titleLabel; }
  ImageView& imageView() { return *m_imageView; }

  const EdgeInsets& contentEdgeInsets() const { return m_contentInsets; }
  void setContentEdgeInsets(const EdgeInsets& insets);
  void setTitleEdgeInsets(const EdgeInsets& insets);
  void setImageEdgeInsets(const EdgeInsets& insets);
  void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
  void setContentVerticalAlignment(ContentVerticalAlignment alignment);
  void setAdjustsImageWhenHighlighted(bool adjusts);

  void layoutSubviews() override;
  Size sizeThatFits(const Size& size) const override;

  // Where the parts go: the content rectangle within the bounds (less the content insets), and
  // the image and the title within the content rectangle (placed together by the alignments,
  // each shifted by its insets).
  virtual Rect contentRectForBounds(const Rect& bounds) const;
  virtual Rect imageRectForContentRect(const Rect& contentRect) const;
  virtual Rect titleRectForContentRect(const Rect& contentRect) const;

 protected:
  void stateDidChange() override;

 private:
  struct Placement {
    Rect image, title;
  };
  // The default places of the image and the title, computed together.
  Placement placeParts(const Rect& content) const;
  template <typename T>
  static std::optional<T> lookUp(const std::map<unsigned, T>& values, unsigned state);
  void update();

  std::map<unsigned, std::string> m_titles;
  std::map<unsigned, Color> m_titleColors;
  std::map<unsigned, ImagePtr> m_images;
  std::map<unsigned, ImagePtr> m_backgroundImages;
  ImageView* m_backgroundView;
  ImageView* m_imageView;
  Label* m_titleLabel;
  EdgeInsets m_contentInsets, m_titleInsets, m_imageInsets;
  ContentHorizontalAlignment m_horizontal = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment m_vertical = ContentVerticalAlignment::Center;
  bool m_adjustsImageWhenHighlighted = true;
};

// The opacity of a disabled button's image and background image that have no disabled state of
// their own.
inline constexpr double kDisabledButtonImageAlpha = 0.4;

}  // namespace ui
