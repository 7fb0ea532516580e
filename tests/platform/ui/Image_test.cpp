// Images by name with device suffixes from the bundle, mirrored drawing, image-view placement and
// image contexts.
#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"


#include "tests/support/TemporaryFolder.h"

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
    setenv("MENDORA_BUNDLE_DIR", folder.path().c_str(), 1);
    Image::setDeviceTraits(2, true);
  }
  ~ImageBundle() override {
    unsetenv("MENDORA_BUNDLE_DIR");
    Image::setDeviceTraits(2, true);
  }

  void writePng(const std::string& name, int width) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, 2);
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
    EXPECT_EQ(image->size().width, c.expectedWidth / c.expectedScale);
  }
}

TEST_F(ImageBundle, LookedUpImagesAreSharedAndADamagedFileIsSkipped) {
  writePng("icon@2x.png", 2);
  EXPECT_EQ(Image::imageNamed("icon"), Image::imageNamed("icon"));
  std::ofstream(folder.file("broken@2x.png")) << "not a png";
  writePng("broken.png", 1);
  const ui::ImagePtr broken = Image::imageNamed("broken");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->pixelWidth(), 1);
}

TEST(Image, AMirroredImageDrawsLeftToRightReversed) {
  const auto source = ui::ImageContext::create({2, 1}, 1);
  cairo_set_source_rgb(source->cairo(), 1, 0, 0);
  cairo_rectangle(source->cairo(), 0, 0, 1, 1);
  cairo_fill(source->cairo());
  const ui::ImagePtr image = source->image();
  for (bool mirrored : {false, true}) {
    const auto target = ui::ImageContext::create({2, 1}, 1);
    (mirrored ? image->mirrored() : image)->drawInRect(target->cairo(), {0, 0, 2, 1});
    const ui::ImagePtr drawn = target->image();
    EXPECT_EQ(drawn->picture()->pixel(mirrored ? 1 : 0, 0)[0], 255) << "mirrored " << mirrored;
    EXPECT_EQ(drawn->picture()->pixel(mirrored ? 0 : 1, 0)[3], 0) << "mirrored " << mirrored;
  }
}

TEST(ImageView, ContentModesPlaceTheImageInTheBounds) {
  using ui::ContentMode;
  const ui::Rect bounds{0, 0, 100, 50};
  const ui::Size image{20, 10};
  struct Case {
    ContentMode mode;
    ui::Rect expected;
  };
  for (const Case& c : {Case{ContentMode::ScaleToFill, {0, 0, 100, 50}}, Case{ContentMode::ScaleAspectFit, {0, 0, 100, 50}},
                        Case{ContentMode::Center, {40, 20, 20, 10}}, Case{ContentMode::TopLeft, {0, 0, 20, 10}},
                        Case{ContentMode::BottomRight, {80, 40, 20, 10}}, Case{ContentMode::Left, {0, 20, 20, 10}},
                        Case{ContentMode::Bottom, {40, 40, 20, 10}}}) {
    EXPECT_EQ(ui::ImageView::placement(c.mode, image, bounds), c.expected) << int(c.mode);
  }
  const ui::Size tall{10, 40};
  EXPECT_EQ(ui::ImageView::placement(ContentMode::ScaleAspectFit, tall, bounds), (ui::Rect{43.75, 0, 12.5, 50}));
  EXPECT_EQ(ui::ImageView::placement(ContentMode::ScaleAspectFill, tall, bounds), (ui::Rect{0, -175, 100, 400}));
}

TEST(ImageContext, YieldsWhatWasDrawnAtItsScaleAndRefusesImpossibleSizes) {
  const auto context = ui::ImageContext::create({3, 2}, 2);
  ASSERT_TRUE(context);
  cairo_set_source_rgb(context->cairo(), 0, 0, 1);
  cairo_rectangle(context->cairo(), 0, 0, 1, 1);  // one point: the top-left 2 x 2 pixels
  cairo_fill(context->cairo());
  const ui::ImagePtr image = context->image();
  cairo_paint(context->cairo());
  EXPECT_EQ(image->size(), (ui::Size{3, 2}));
  EXPECT_EQ(image->pixelWidth(), 6);
  EXPECT_EQ(image->picture()->pixel(1, 1)[2], 255) << "top left, y growing downwards";
  EXPECT_EQ(image->picture()->pixel(2, 1)[3], 0);
  EXPECT_EQ(image->picture()->pixel(1, 3)[3], 0) << "later drawing leaves the image as it was";

  for (const auto& [size, scale] : std::vector<std::pair<ui::Size, double>>{
           {{0, 10}, 1}, {{10, -1}, 1}, {{10, 10}, 0}, {{40000, 1}, 1}, {{20000, 1}, 2}}) {
    EXPECT_FALSE(ui::ImageContext::create(size, scale)) << size.width << " x " << size.height << " @" << scale;
  }
}

}  // namespace
