// Images by name with device suffixes from the bundle, drawing in every orientation and mirrored,
// image-view placement and image contexts.
#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"


#include "tests/support/TemporaryFolder.h"

#include <array>
#include <map>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using ui::Image;

// A bundle of tiny PNG files whose width tells which file was read.
class ImageBundle : public ::testing::Test {
 protected:
  ImageBundle() {
    // Image lookups read the bundle from the temporary folder. Both the constructor and the
    // destructor set scale 2 with tablet traits, so traits a test changes do not carry over to
    // later tests.
    setenv("MENDORA_BUNDLE_DIR", folder.path().c_str(), 1);
    Image::setDeviceTraits(2, true);
  }
  ~ImageBundle() override {
    unsetenv("MENDORA_BUNDLE_DIR");
    Image::setDeviceTraits(2, true);
  }

  void writePng(const std::string& name, int width) {
    // Each image is 2 pixels high and as wide as asked. Its content is never read; only its width
    // tells which file was picked.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, 2);
    // ASSERT_EQ in a void helper returns from the helper only, not from the test.
    ASSERT_EQ(cairo_surface_write_to_png(surface, folder.file(name).c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }

  testsupport::TemporaryFolder folder;
};

TEST_F(ImageBundle, TheDevicesSuffixesAreTriedBestFirst) {
  struct Case {
    std::vector<std::pair<std::string, int>> files;
    int scale;
    bool tablet;
    const char* name;
    int expectedWidth;  // 0: no image
    double expectedScale;
  };
  // At scale 2 on a tablet, @2x~ipad beats @2x, and @2x is picked without the tablet trait. With
  // no @2x, the lookup takes @3x and reports scale 3. A name given with .png is still matched to
  // the @2x file.
  const std::vector<Case> cases = {
      {{{"btn.png", 1}, {"btn@2x.png", 2}, {"btn@2x~ipad.png", 3}}, 2, true, "btn", 3, 2},
      {{{"btn.png", 1}, {"btn@2x.png", 2}, {"btn@2x~ipad.png", 3}}, 2, false, "btn", 2, 2},
      {{{"btn.png", 1}, {"btn@3x.png", 4}}, 2, true, "btn", 4, 3},  // no @2x: the larger scale next
      {{{"btn.png", 1}, {"btn~ipad.png", 5}}, 1, true, "btn", 5, 1},
      {{{"btn.png", 1}}, 3, false, "btn.png", 1, 1},  // with its extension
      {{{"btn@2x.png", 2}}, 2, false, "btn.png", 2, 2},
      {{{"other.png", 1}}, 2, true, "btn", 0, 0},
  };
  for (const Case& c : cases) {
    // The folder is emptied for each case, so files left by an earlier case cannot satisfy a later
    // lookup.
    for (const auto& entry : folder.entries()) std::filesystem::remove(folder.file(entry));
    for (const auto& [file, width] : c.files) writePng(file, width);
    Image::setDeviceTraits(c.scale, c.tablet);
    const ui::ImagePtr image = Image::imageNamed(c.name);
    if (c.expectedWidth == 0) {
      EXPECT_FALSE(image) << c.name;
      continue;
    }
    ASSERT_TRUE(image) << c.name << " at scale " << c.scale;
    EXPECT_EQ(image->pixelWidth(), c.expectedWidth) << c.name << " at scale " << c.scale << (c.tablet ? " tablet" : "");
    EXPECT_EQ(image->scale(), c.expectedScale);
    // Size in points is pixel width divided by scale. For example, the @3x file gives 4 / 3.
    EXPECT_EQ(image->size().width, c.expectedWidth / c.expectedScale);
  }
}

TEST_F(ImageBundle, LookedUpImagesAreSharedAndADamagedFileIsSkipped) {
  writePng("icon@2x.png", 2);
  // Two lookups of one name return the same pointer, so looked-up images are shared.
  EXPECT_EQ(Image::imageNamed("icon"), Image::imageNamed("icon"));
  // The @2x file holds text instead of PNG data. The lookup passes over it and falls back to
  // broken.png, which is 1 pixel wide.
  std::ofstream(folder.file("broken@2x.png")) << "not a png";
  writePng("broken.png", 1);
  const ui::ImagePtr broken = Image::imageNamed("broken");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->pixelWidth(), 1);
}

// Stored pixels 3 wide and 2 high, each a letter:  A B C / D E F.
std::shared_ptr<const platform::PlatformImage> letterPicture(platform::ImageOrientation orientation) {
  // Only the red byte carries the letter, and alpha is 255. Bytes run in rows, so the first row is
  // A B C and the second D E F.
  std::array<uint8_t, 6 * 4> rgba{};
  for (size_t i = 0; i < 6; ++i) {
    rgba[4 * i] = uint8_t('A' + i);
    rgba[4 * i + 3] = 255;
  }
  return platform::PlatformImage::fromRGBA(rgba.data(), 3, 2, 0, orientation);
}

// The displayed picture, rows top first, one letter a pixel.
std::vector<std::string> displayedLetters(const ui::Image& image) {
  const ui::Size size = image.size();
  // The context is the image's size in points at scale 1, so each point is one pixel.
  const auto target = ui::ImageContext::create(size, 1);
  // SOURCE copies the drawn pixels instead of compositing them over the context's contents.
  cairo_set_operator(target->cairo(), CAIRO_OPERATOR_SOURCE);
  image.drawInRect(target->cairo(), {{0, 0}, size});
  // Nearest pixels: a letter must land whole on its pixel.
  const ui::ImagePtr drawn = target->image();
  std::vector<std::string> rows;
  for (int y = 0; y < int(size.height); ++y) {
    rows.emplace_back();
    // The red byte of each pixel is read back as its letter.
    for (int x = 0; x < int(size.width); ++x) rows.back() += char(drawn->picture()->pixel(x, y)[0]);
  }
  return rows;
}

TEST(Image, EveryOrientationTurnsAndMirrorsTheStoredPixelsAsEXIFMeansIt) {
  using O = platform::ImageOrientation;
  // As a person sees each: Right is the stored picture turned a quarter clockwise (EXIF 6), Left
  // a quarter anticlockwise (EXIF 8); the mirrored forms are their left-right reflections.
  const std::map<O, std::vector<std::string>> expected = {
      {O::Up, {"ABC", "DEF"}},       {O::Down, {"FED", "CBA"}},
      {O::UpMirrored, {"CBA", "FED"}}, {O::DownMirrored, {"DEF", "ABC"}},
      {O::Right, {"DA", "EB", "FC"}}, {O::Left, {"CF", "BE", "AD"}},
      {O::LeftMirrored, {"AD", "BE", "CF"}}, {O::RightMirrored, {"FC", "EB", "DA"}},
  };
  for (const auto& [orientation, rows] : expected) {
    // The picture's own orientation is honoured, and one given explicitly replaces it.
    const ui::ImagePtr own = Image::imageWithPicture(letterPicture(orientation), 1);
    const ui::ImagePtr given = Image::imageWithPicture(letterPicture(O::Up), 1, orientation);
    for (const ui::ImagePtr& image : {own, given}) {
      EXPECT_EQ(image->imageOrientation(), orientation);
      // The quarter-turn orientations swap width and height, giving 2 by 3.
      EXPECT_EQ(image->size(), (ui::Size{double(rows[0].size()), double(rows.size())})) << int(orientation);
      EXPECT_EQ(displayedLetters(*image), rows) << int(orientation);
    }
    // A mirrored image should show each displayed row reversed.
    std::vector<std::string> reflected = rows;
    for (std::string& row : reflected) row.assign(row.rbegin(), row.rend());
    EXPECT_EQ(displayedLetters(*own->mirrored()), reflected) << "mirrored " << int(orientation);
    // Mirroring twice gives back the original orientation.
    EXPECT_EQ(own->mirrored()->mirrored()->imageOrientation(), orientation);
  }
  // The Right picture is 2 by 3 pixels once turned. At scale 2 that is 1 by 1.5 points.
  EXPECT_EQ(Image::imageWithPicture(letterPicture(O::Right), 2)->size(), (ui::Size{1, 1.5})) << "sideways, in points";
}

TEST(ImageView, ContentModesPlaceTheImageInTheBounds) {
  using ui::ContentMode;
  const ui::Rect bounds{0, 0, 100, 50};
  const ui::Size image{20, 10};
  struct Case {
    ContentMode mode;
    ui::Rect expected;
  };
  // The 20 by 10 image has the same shape as the 100 by 50 bounds, so fitting fills the bounds
  // exactly. For Center, x = (100 − 20) / 2 = 40 and y = (50 − 10) / 2 = 20. Edge modes pin one
  // side and centre the other axis.
  for (const Case& c : {Case{ContentMode::ScaleToFill, {0, 0, 100, 50}}, Case{ContentMode::ScaleAspectFit, {0, 0, 100, 50}},
                        Case{ContentMode::Center, {40, 20, 20, 10}}, Case{ContentMode::TopLeft, {0, 0, 20, 10}},
                        Case{ContentMode::BottomRight, {80, 40, 20, 10}}, Case{ContentMode::Left, {0, 20, 20, 10}},
                        Case{ContentMode::Bottom, {40, 40, 20, 10}}}) {
    EXPECT_EQ(ui::ImageView::placement(c.mode, image, bounds), c.expected) << int(c.mode);
  }
  const ui::Size tall{10, 40};
  // For the 10 by 40 image, fit uses the factor min(100 / 10, 50 / 40) = 1.25, giving 12.5 by 50
  // and x = (100 − 12.5) / 2 = 43.75. Fill uses the factor max(10, 1.25) = 10, giving 100 by 400
  // and y = (50 − 400) / 2 = −175.
  EXPECT_EQ(ui::ImageView::placement(ContentMode::ScaleAspectFit, tall, bounds), (ui::Rect{43.75, 0, 12.5, 50}));
  EXPECT_EQ(ui::ImageView::placement(ContentMode::ScaleAspectFill, tall, bounds), (ui::Rect{0, -175, 100, 400}));
}

TEST(ImageContext, YieldsWhatWasDrawnAtItsScaleAndRefusesImpossibleSizes) {
  // 3 by 2 points at scale 2 make 6 by 4 pixels.
  const auto context = ui::ImageContext::create({3, 2}, 2);
  ASSERT_TRUE(context);
  cairo_set_source_rgb(context->cairo(), 0, 0, 1);
  cairo_rectangle(context->cairo(), 0, 0, 1, 1);  // one point: the top-left 2 x 2 pixels
  cairo_fill(context->cairo());
  const ui::ImagePtr image = context->image();
  // Painting everything after image() shows that the image is a snapshot taken at that moment.
  cairo_paint(context->cairo());
  EXPECT_EQ(image->size(), (ui::Size{3, 2}));
  EXPECT_EQ(image->pixelWidth(), 6);
  // Pixel (1, 1) lies inside the filled 2 by 2 corner. Pixel (2, 1) is just right of it, so it is
  // empty.
  EXPECT_EQ(image->picture()->pixel(1, 1)[2], 255) << "top left, y growing downwards";
  EXPECT_EQ(image->picture()->pixel(2, 1)[3], 0);
  EXPECT_EQ(image->picture()->pixel(1, 3)[3], 0) << "later drawing leaves the image as it was";

  for (const auto& [size, scale] : std::vector<std::pair<ui::Size, double>>{
           {{0, 10}, 1}, {{10, -1}, 1}, {{10, 10}, 0}, {{40000, 1}, 1}, {{20000, 1}, 2}}) {
    EXPECT_FALSE(ui::ImageContext::create(size, scale)) << size.width << " x " << size.height << " @" << scale;
  }
}

}  // namespace
