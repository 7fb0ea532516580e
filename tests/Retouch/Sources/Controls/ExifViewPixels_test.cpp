// The full-panel EXIF table drawn in a window, against a reference a person looked at.
#include "Retouch/Sources/Controls/ExifView.h"

#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ExifViewPixels : public uitest::ApplicationTest {
 protected:
  // A 320×568 phone profile at scale 2, installed for the test's lifetime.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2)};
};

TEST_F(ExifViewPixels, FiveSampleRowsOverTheVeiledBackdrop) {
  ExifSampleColumns columns;
  columns.images.assign(5, "icon_Camera_Exif");
  columns.titles = {"Camera 40D", "Rsolution", "Aperture", "Exposure", "Focal lenght"};
  columns.firstValues = {"Lens:\nCanon 85mm 1.8f", "2000/5200 px", "", "", ""};
  columns.secondValues = {"", "", "8.0", "+1", "85"};
  columns.thirdValues = {"", "", "", "1/3", "mm"};

  // The window is 320×480, and the table view is given the same frame so it fills it.
  ui::Window& window = openWindow({320, 480});
  window.rootView().addSubview(std::make_unique<ExifView>(ui::Rect{0, 0, 320, 480}, std::move(columns)));
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  // Saved before the comparison, so a failing frame can be inspected.
  frame->writePNG(outputPath("exif_table_five_rows.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "exif_table_five_rows"));
}

}  // namespace
