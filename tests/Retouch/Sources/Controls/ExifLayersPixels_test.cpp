// The EXIF sample panel and the layers list drawn in a window, against references a person
// looked at.
#include "Retouch/Sources/Controls/ExifViewIPad.h"
#include "Retouch/Sources/Controls/LayersViewIPad.h"

#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Renders one view in a window of its own size at scale 2 and compares it with a named reference
// image.
class ExifLayersPixels : public uitest::ApplicationTest {
 protected:
  // The view alone in a window of its size, over the editing screen's dark ground.
  void expectViewMatches(std::unique_ptr<ui::View> view, const char* name) {
    // The window takes the view's size, and the view is moved to the origin, so the image holds
    // exactly the view over the dark ground.
    ui::Window& window = openWindow(view->frame().size);
    window.rootView().setBackgroundColor(ui::Color::rgb(34, 39, 53));
    view->setFrame({{0, 0}, view->frame().size});
    window.rootView().addSubview(std::move(view));
    window.render();
    const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
    ASSERT_TRUE(frame);
    // Writes the frame out before comparing, so a mismatch can be inspected.
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }

  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
};

TEST_F(ExifLayersPixels, ExifViewIPadShowsTheSampleRows) {
  // Five parallel arrays indexed by row. An empty string leaves that cell of the row blank.
  ExifSampleColumns columns;
  columns.images.assign(5, "icon_Camera_Exif");
  columns.titles = {"Camera 40D", "Rsolution", "Aperture", "Exposure", "Focal lenght"};
  columns.firstValues = {"Lens:\nCanon 85mm 1.8f", "2000/5200 px", "", "", ""};
  columns.secondValues = {"", "", "8.0", "+1", "85"};
  columns.thirdValues = {"", "", "", "1/3", "mm"};
  expectViewMatches(std::make_unique<ExifViewIPad>(ui::Rect{0, 0, 250, 440}, std::move(columns)), "exif_sample_panel");
}

// Built from a frame alone, with no data passed in.
TEST_F(ExifLayersPixels, LayersViewIPadShowsFourPlaceholderRows) {
  expectViewMatches(std::make_unique<LayersViewIPad>(ui::Rect{0, 0, 280, 460}), "layers_list");
}

}  // namespace
