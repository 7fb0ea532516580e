// Rectangle queries about the selection carried by an image's alpha channel.
#pragma once

namespace image {

// What selection code may ask an image about a rectangle of it without reading its pixels itself.
class IImageInfoProvider {
 public:
  virtual ~IImageInfoProvider() = default;

  // True when a pixel of the rectangle, clipped to the image, is selected.
  virtual bool hasRectTransparents(int x, int y, int width, int height) const = 0;
  // True when the rectangle lies inside the image and none of its pixels is selected.
  virtual bool isRectOpaqueSafe(int x, int y, int width, int height) const = 0;
  // True when the rectangle lies inside the image and none of its pixels has alpha 0.
  virtual bool isRectColored(int x, int y, int width, int height) const = 0;

  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
};

}  // namespace image
