// The end-to-end tests' photo written as a JPEG, and the strokes over its object.
#include "tests/support/ObjectPhoto.h"

#include "tests/support/TestJpeg.h"

namespace testsupport {

// With the object at 1800..2200 across and 1300..1700 down, the margin gives x 1760..2240 in steps
// of 40 and y 1260..1740 in steps of 60: 9 rows of 13 points, both ends included.
std::vector<std::vector<PhotoPoint>> strokesOverObject() {
  constexpr float KMargin = 40, KRowSpacing = 60, KPointSpacing = 40;
  constexpr float KLeft = ObjectPhoto::KObjectLeft - KMargin, KRight = ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide + KMargin;
  constexpr float KTop = ObjectPhoto::KObjectTop - KMargin, KBottom = ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide + KMargin;
  std::vector<std::vector<PhotoPoint>> rows;
  for (float y = KTop; y <= KBottom; y += KRowSpacing) {
    std::vector<PhotoPoint>& row = rows.emplace_back();
    for (float x = KLeft; x <= KRight; x += KPointSpacing) row.push_back({x, y});
  }
  return rows;
}

// The false result comes from writeSmoothJpeg, which gets the photo's size and the object's
// square.
bool writeObjectPhotoJpeg(const std::string& path) {
  return writeSmoothJpeg(path, ObjectPhoto::KWidth, ObjectPhoto::KHeight, ObjectPhoto::KObjectLeft, ObjectPhoto::KObjectTop,
                         ObjectPhoto::KObjectSide);
}

}  // namespace testsupport
