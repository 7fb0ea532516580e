// Setters mark a change only when the value changes, and an image view shows its image's own
// picture instead of a drawn copy.
#include "ApplicationFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <functional>
#include <vector>

namespace {

using ui::Color;
using uitest::ApplicationTest;

// One property per entry: sameValue must set what the object holds at that point of the loop and
// newValue something else. Entries run in order and each newValue sticks, so no entry may change a
// property that a later entry's sameValue repeats.
struct Setter {
  const char* name;
  std::function<void()> sameValue;
  std::function<void()> newValue;
};

TEST_F(ApplicationTest, ASetterGivenTheValueItHasMarksNothingAndANewValueMarksAChange) {
  ui::Layer layer;
  ui::View view(ui::Rect{0, 0, 40, 20});
  ui::Label label(ui::Rect{0, 0, 40, 20});
  ui::ImageView imageView(ui::Rect{0, 0, 40, 20});
  // The state set here is what the sameValue calls below repeat. For the view, and for the image
  // view's mode and dimming, those calls rely on what a fresh object holds.
  layer.setFrame({0, 0, 40, 20});
  layer.setBackgroundColor(Color::white());
  label.setText("Done");
  // A 4 x 4 picture at 4 bytes a pixel, every byte 255, at scale 1.
  const ui::ImagePtr image = ui::Image::imageWithPicture(
      platform::PlatformImage::fromRGBA(std::vector<uint8_t>(4 * 4 * 4, 255).data(), 4, 4, 0, platform::ImageOrientation::Up), 1);
  imageView.setImage(image);
  const std::vector<Setter> setters = {
      {"layer background", [&] { layer.setBackgroundColor(Color::white()); }, [&] { layer.setBackgroundColor(Color::black()); }},
      {"layer frame", [&] { layer.setFrame({0, 0, 40, 20}); }, [&] { layer.setFrame({1, 0, 40, 20}); }},
      {"layer opacity", [&] { layer.setOpacity(1); }, [&] { layer.setOpacity(0.5); }},
      {"layer hidden", [&] { layer.setHidden(false); }, [&] { layer.setHidden(true); }},
      {"layer corner", [&] { layer.setCornerRadius(0); }, [&] { layer.setCornerRadius(4); }},
      {"view background", [&] { view.setBackgroundColor(Color::clear()); }, [&] { view.setBackgroundColor(Color::white()); }},
      {"view alpha", [&] { view.setAlpha(1); }, [&] { view.setAlpha(0.2); }},
      {"view transform", [&] { view.setTransform({}); }, [&] { view.setTransform(ui::AffineTransform::scaling(2, 2)); }},
      {"label text", [&] { label.setText("Done"); }, [&] { label.setText("Cancel"); }},
      {"label colour", [&] { label.setTextColor(Color::black()); }, [&] { label.setTextColor(Color::white()); }},
      {"label lines", [&] { label.setNumberOfLines(1); }, [&] { label.setNumberOfLines(2); }},
      {"image", [&] { imageView.setImage(image); }, [&] { imageView.setImage(nullptr); }},
      {"image mode", [&] { imageView.setContentMode(ui::ContentMode::ScaleToFill); },
       [&] { imageView.setContentMode(ui::ContentMode::Center); }},
      {"image dimmed", [&] { imageView.setDimmed(false); }, [&] { imageView.setDimmed(true); }},
  };
  for (const Setter& setter : setters) {
    // changeCount is one static counter on Layer, so it sees a mark from any of the four objects.
    const uint64_t before = ui::Layer::changeCount();
    setter.sameValue();
    EXPECT_EQ(ui::Layer::changeCount(), before) << setter.name;
    setter.newValue();
    // The check is only that the count moved, not by how much, so one setter may mark more than
    // once.
    EXPECT_NE(ui::Layer::changeCount(), before) << setter.name;
  }
}

// A 4x2-pixel picture, red on the left half and blue on the right.
std::shared_ptr<platform::PlatformImage> halfRedHalfBlue() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y) {
    // Pixels with x 0 and 1 get 255, 0, 0, 255 and those with x 2 and 3 get 0, 0, 255, 255, row by
    // row; 2 rows of 4 pixels make 32 bytes.
    for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
  }
  return platform::PlatformImage::fromRGBA(rgba.data(), 4, 2, 0, platform::ImageOrientation::Up);
}

TEST_F(ApplicationTest, AnImageViewFilledByItsImageShowsTheImagesOwnPictureNotACopy) {
  ui::Window& window = openWindow({20, 10});
  // At the window's scale the image is 4/scale x 2/scale points, one image pixel to each window
  // pixel.
  const ui::ImagePtr image = ui::Image::imageWithPicture(halfRedHalfBlue(), window.scale());
  auto* view = static_cast<ui::ImageView*>(window.rootView().addSubview(std::make_unique<ui::ImageView>(image)));
  // The frame is exactly the image's size in points, so the picture needs no scaling and the layer
  // can use it as it is.
  view->setFrame({4, 2, 4 / window.scale(), 2 / window.scale()});
  window.render();
  // This compares the two picture pointers: it checks for the same object, not for equal pixels.
  EXPECT_EQ(view->layer().backingImage(window.scale()).picture, image->picture());
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  // These are the view's origin of 4, 2 points in window pixels. (x, y) is the picture's top-left
  // pixel, red, and (x + 3, y + 1) is its bottom-right one, blue.
  const int x = static_cast<int>(4 * window.scale()), y = static_cast<int>(2 * window.scale());
  EXPECT_EQ(frame->pixel(x, y)[0], 255);
  EXPECT_EQ(frame->pixel(x + 3, y + 1)[2], 255);

  // Dimmed, or scaled, it is drawn.
  view->setDimmed(true);
  window.render();
  EXPECT_NE(view->layer().backingImage(window.scale()).picture, image->picture());
  // Dimming darkens the red channel of the top-left pixel from 255 to below 200.
  EXPECT_LT(window.readPixels()->pixel(x, y)[0], 200);
  view->setDimmed(false);
  // Twice the width in points stretches the picture, so it has to be drawn again.
  view->setFrame({4, 2, 8 / window.scale(), 2 / window.scale()});
  window.render();
  EXPECT_NE(view->layer().backingImage(window.scale()).picture, image->picture());
}

}  // namespace
