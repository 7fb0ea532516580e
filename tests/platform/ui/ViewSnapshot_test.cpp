// Pictures of a view subtree: clipping to rounded bounds, group opacity, hidden views, transforms
// and the scrolled part of the bounds.
#include "ApplicationFixture.h"

#include "platform/DeviceProfile.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewSnapshot.h"

namespace {

using ui::Color;
using ui::View;

// Each test gets its own tree from panel(), owns it through the returned pointer, and draws it
// with imageWithView.
class ViewSnapshot : public uitest::ApplicationTest {
 protected:
  // A 60 x 40 panel: a rounded red tile clipping a blue square, a half-transparent green tile
  // holding an opaque black one, a hidden magenta tile and a yellow bar turned a quarter.
  std::unique_ptr<View> panel() {
    // The frame sits at (100, 100) so that a picture placed or sized by the frame instead of the
    // bounds would fail the checks below.
    auto view = std::make_unique<View>(ui::Rect{100, 100, 60, 40});
    view->setBackgroundColor(Color::white());
    View* rounded = view->addSubview(std::make_unique<View>(ui::Rect{4, 4, 24, 24}));
    rounded->setBackgroundColor(Color::rgb(220, 0, 0));
    rounded->layer().setCornerRadius(8);
    // The blue square spans 16..40 in panel points but is trimmed to the tile's 4..28 and to its
    // rounded corners.
    rounded->setClipsToBounds(true);
    rounded->addSubview(std::make_unique<View>(ui::Rect{12, 12, 30, 30}))->setBackgroundColor(Color::rgb(0, 0, 220));
    View* faded = view->addSubview(std::make_unique<View>(ui::Rect{32, 4, 20, 20}));
    faded->setBackgroundColor(Color::rgb(0, 200, 0));
    // Alpha on the tile applies to the tile and its black child together, which the overlap checks
    // rely on.
    faded->setAlpha(0.5);
    faded->addSubview(std::make_unique<View>(ui::Rect{5, 5, 10, 10}))->setBackgroundColor(Color::black());
    View* hidden = view->addSubview(std::make_unique<View>(ui::Rect{0, 30, 60, 10}));
    hidden->setBackgroundColor(Color::rgb(255, 0, 255));
    hidden->setHidden(true);
    View* turned = view->addSubview(std::make_unique<View>(ui::Rect{30, 30, 20, 4}));
    turned->setBackgroundColor(Color::rgb(240, 200, 0));
    // Turned about its centre (40, 32), as the checks assume, the 20 x 4 bar becomes 4 x 20 and
    // covers x 38..42, y 22..42.
    turned->setTransform(platform::AffineTransform::rotation(M_PI / 2));
    return view;
  }
};

TEST_F(ViewSnapshot, APictureOfTheSubtreeAsTheScreenWouldShowIt) {
  std::unique_ptr<View> view = panel();
  const ui::ImagePtr image = ui::imageWithView(*view);
  ASSERT_TRUE(image);
  const double scale = platform::DeviceProfile::current().scale;
  EXPECT_EQ(image->scale(), scale);
  EXPECT_EQ(image->size(), (ui::Size{60, 40})) << "the bounds, wherever the frame lies";
  image->picture()->writePNG(outputPath("snapshot.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), "snapshot"));

  // Points become pixels by scaling and truncating: at scale 2, (27.5, 27.5) reads pixel (55, 55).
  auto at = [&](double x, double y) { return image->picture()->pixel(int(x * scale), int(y * scale)); };
  EXPECT_EQ(at(25, 25)[2], 220) << "the blue square inside the rounded tile";
  // The corner's arc centre is (20, 20), so (27.5, 27.5) lies about 10.6 away, past the radius 8.
  EXPECT_EQ(at(27.5, 27.5)[0], 255) << "cut off at the rounded corner: the white behind";
  EXPECT_EQ(at(30, 26)[0], 255) << "and beyond the tile's edge";
  const auto overlap = at(42, 14);
  // If each view faded on its own, green would show under the half-clear black. Drawn as one,
  // white becomes 255 * 0.5, about 128.
  EXPECT_NEAR(overlap[0], 128, 3) << "the faded tile fades as one: black over white at half";
  EXPECT_NEAR(overlap[1], 128, 3) << "no green shows through the black";
  EXPECT_NE(at(5, 35)[1], 0) << "the hidden tile draws nothing";
  EXPECT_EQ(at(40, 24), (std::array<uint8_t, 4>{240, 200, 0, 255})) << "the turned bar stands upright";
  EXPECT_EQ(at(45, 32)[2], 255) << "and is no longer across";
}

TEST_F(ViewSnapshot, AScrolledViewShowsThePartItsBoundsShow) {
  std::unique_ptr<View> view = panel();
  // Bounds starting at x 30 show panel points 30..60, so the overlap at (42, 14) moves to (12,
  // 14).
  view->setBounds({{30, 0}, {30, 40}});
  const ui::ImagePtr image = ui::imageWithView(*view);
  ASSERT_TRUE(image);
  const double scale = platform::DeviceProfile::current().scale;
  EXPECT_EQ(image->size(), (ui::Size{30, 40}));
  const auto overlap = image->picture()->pixel(int(12 * scale), int(14 * scale));
  EXPECT_NEAR(overlap[0], 128, 3) << "the faded tile's middle, 30 points further left";

  // With zero width there is nothing to draw, and imageWithView returns an empty pointer.
  View empty(ui::Rect{0, 0, 0, 10});
  EXPECT_FALSE(ui::imageWithView(empty));
}

}  // namespace
