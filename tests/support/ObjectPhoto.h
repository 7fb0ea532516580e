// The end-to-end tests' photo: smooth colours with a dark square object to remove, and the colour checks that tell the object from its surroundings.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// 12 megapixels; red grows across (x * 255 / width), green down, blue is 128 throughout; the
// object is a square of grey 20.
struct ObjectPhoto {
  static constexpr int KWidth = 4000;
  static constexpr int KHeight = 3000;
  static constexpr int KObjectLeft = 1800;
  static constexpr int KObjectTop = 1300;
  static constexpr int KObjectSide = 400;
  static constexpr int KObjectCentreX = KObjectLeft + KObjectSide / 2;
  static constexpr int KObjectCentreY = KObjectTop + KObjectSide / 2;
};

struct PhotoPoint {
  float x, y;
};
// Strokes covering the object and a margin around it: rows from top to bottom, each row's points
// from left to right, in photo pixels.
std::vector<std::vector<PhotoPoint>> strokesOverObject();

struct Rgb {
  int r, g, b;
};

// The object's dark grey, as shown after scaling and compression.
inline bool showsObject(const Rgb& colour) { return colour.r < 40; }
// What a removal leaves where the object was: the photo's colours, whose blue is 128 wherever the
// fill took them from (their red depends on how far left or right of the object that was: a large
// lasso's fill comes from far off).
inline bool showsSurroundings(const Rgb& colour) { return colour.b > 90; }

// Writes the 12-megapixel photo with its object as a JPEG; false when it cannot be written.
bool writeObjectPhotoJpeg(const std::string& path);

}  // namespace testsupport
