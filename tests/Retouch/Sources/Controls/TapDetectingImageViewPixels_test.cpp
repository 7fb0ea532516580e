// The marking view drawn in a window after a brush stroke, a closed lasso and an eraser band,
// compared with a reference a person has looked at.
#include "Retouch/Sources/Controls/TapDetectingImageView.h"

#include "platform/PlatformImage.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class TapDetectingImageViewPixels : public uitest::ApplicationTest {
 protected:
  // After the lift, one second passes and pending work runs, so timed handling of one stroke
  // finishes before the next begins.
  void stroke(const std::vector<ui::Point>& points) {
    window->touchDispatcher().touchBegan(1, points.front(), clock.now());
    for (size_t i = 1; i < points.size(); ++i) window->touchDispatcher().touchMoved(1, points[i], clock.now());
    window->touchDispatcher().touchEnded(1, points.back(), clock.now());
    clock.advance(1);
    application->runLoop().runPending();
  }

  testsupport::TemporaryFolder data;
  // Built after data, whose path it uses. Files the view writes land in the temporary folder and
  // are dropped with it.
  testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path().c_str()};
  ui::Window* window = nullptr;
};

TEST_F(TapDetectingImageViewPixels, BrushStrokeClosedLassoAndErasedBandOverThePhoto) {
  window = &openWindow({240, 160});
  // A photo of blue sky over green ground, so that the half-transparent marks show on both.
  std::unique_ptr<ui::ImageContext> photo = ui::ImageContext::create({240, 160}, 1);
  cairo_t* cr = photo->cairo();
  // Two stops at 0.6 make a hard horizon: a sky gradient over the top 60% of the height and green
  // ground below it.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 160);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.65, 0.9);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.85, 0.9, 0.95);
  cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.35, 0.6, 0.3);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.25, 0.45, 0.2);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  auto owned = std::make_unique<TapDetectingImageView>(photo->image(), photo->image());
  auto* view = static_cast<TapDetectingImageView*>(window->rootView().addSubview(std::move(owned)));

  // The first stroke uses the tool the view starts with, at radius 12. Then a four-point lasso,
  // then a 16-radius eraser band down through x 120 to 125.
  view->setSelectedToolRadius(12);
  stroke({{20, 30}, {60, 50}, {100, 40}, {140, 70}, {200, 60}});
  view->setSelectedTool(TapDetectingImageView::KLasso);
  stroke({{40, 100}, {110, 90}, {150, 140}, {70, 145}});
  view->setSelectedTool(TapDetectingImageView::KEraser);
  view->setSelectedToolRadius(16);
  stroke({{120, 10}, {125, 150}});

  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "tap_detecting_image_view"));
  // Removes the step files the strokes wrote into the temporary data home.
  view->RemoveAllTempFiles();
}

}  // namespace
