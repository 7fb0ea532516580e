// The top toolbar drawn in a window over the editing screen's dark strip, against references a
// person looked at.
#include "Retouch/Sources/Controls/TopToolBarView.h"

#include "TopToolBarRecorders.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class TopToolBarPixels : public uitest::ApplicationTest {
 protected:
  // The bar alone in a window of its own size, on the strip colour the root menu puts under it.
  void expectBarMatches(bool tablet, ui::Size rootSize, double barWidth, const char* name) {
    SysInfoTestApi::ScopedProfile device(tablet ? SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, rootSize.width, rootSize.height, 2)
                                                : SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, rootSize.width, rootSize.height, 2));
    ui::Window& window = openWindow({barWidth, 44});
    window.rootView().setBackgroundColor(ui::Color::rgb(34, 39, 53));
    const int type = tablet ? TopToolBarView::kTabletToolbarType : TopToolBarView::kPhoneToolbarType;
    auto* bar = static_cast<TopToolBarView*>(
        window.rootView().addSubview(std::make_unique<TopToolBarView>(ui::Rect{0, 0, barWidth, 44}, type, ui::Rect{{0, 0}, rootSize})));
    bar->setUndoEnabled(true);
    window.render();
    const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }
};

TEST_F(TopToolBarPixels, APhoneInPortraitAndInLandscape) {
  expectBarMatches(false, {320, 568}, 320, "top_toolbar_phone_portrait");
  expectBarMatches(false, {320, 568}, 568, "top_toolbar_phone_landscape");
}

TEST_F(TopToolBarPixels, ATablet) { expectBarMatches(true, {768, 1024}, 768, "top_toolbar_tablet"); }

}  // namespace
