// Small screens drawn for real and compared with their references (a label, a button in each
// state, an image view, a rounded shadowed panel; a settings table; the value controls), with
// checks a reference alone would miss.
#include "ApplicationFixture.h"
#include "GoldenImage.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

#include <cairo.h>

namespace {

using ui::Color;
using ui::Point;
using ui::Rect;

// A rounded button face in one colour, as a bundle's background image would be.
ui::ImagePtr buttonFace(const Color& colour) {
  // Each call draws a fresh context, so the normal and selected faces below are separate images
  // that differ only in fill colour.
  const auto face = ui::ImageContext::create({80, 32}, 1);
  // The rounded rectangle covers the whole 80 by 32 face, the same size as each button below, so
  // the face fills its button without stretching; the corner radius is 8.
  ui::addRoundedRect(face->cairo(), {0, 0, 80, 32}, 8);
  ui::setSourceColor(face->cairo(), colour);
  cairo_fill(face->cairo());
  return face->image();
}

// A small picture with a horizontal and a vertical gradient, for the image view.
ui::ImagePtr gradientPicture() {
  // The picture is 64 by 48, so ScaleAspectFit in the 96 by 96 view scales it by 96 / 64 = 1.5 to
  // 96 by 72, leaving 12-point bands of the view's dark background above and below.
  const auto picture = ui::ImageContext::create({64, 48}, 1);
  cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 64, 0);
  cairo_pattern_add_color_stop_rgb(across, 0, 0.9, 0.3, 0.1);
  cairo_pattern_add_color_stop_rgb(across, 1, 0.1, 0.4, 0.9);
  // cairo_set_source takes its own reference to the pattern, so destroying the pattern right after
  // painting leaves nothing dangling.
  cairo_set_source(picture->cairo(), across);
  cairo_paint(picture->cairo());
  cairo_pattern_destroy(across);
  cairo_pattern_t* down = cairo_pattern_create_linear(0, 0, 0, 48);
  // The second paint lays white over the first, with alpha rising from 0 at the top to 0.8 at the
  // bottom, so the bottom rows are lightened most.
  cairo_pattern_add_color_stop_rgba(down, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(down, 1, 1, 1, 1, 0.8);
  cairo_set_source(picture->cairo(), down);
  cairo_paint(picture->cairo());
  cairo_pattern_destroy(down);
  return picture->image();
}

using ScreenPixels = uitest::ApplicationTest;

// The golden comparison catches any change in the picture; the point checks after it pin down the
// behaviour each view must keep, so a wrong reference cannot hide it.
TEST_F(ScreenPixels, LabelButtonsImageAndPanel) {
  ui::Window& window = openWindow({360, 240});
  ui::View& root = window.rootView();
  // The isBackground check below compares against these exact components, so a change here must be
  // made there too.
  const Color background = Color::rgb(232, 234, 238);
  root.setBackgroundColor(background);

  const Rect labelFrame{16, 12, 328, 28};
  auto* label = static_cast<ui::Label*>(root.addSubview(std::make_unique<ui::Label>(labelFrame)));
  // Text is looked up by font name, so the glyph shapes in the reference depend on the fonts that
  // fontconfig resolves.
  label->setFont(*ui::Font::fontWithName("BaronNeue", 18));
  label->setText("Remove objects");
  label->setTextColor(Color::rgb(35, 40, 53));

  const char* titles[] = {"Normal", "Pressed", "Selected", "Disabled"};
  ui::Button* buttons[4];
  for (int i = 0; i < 4; ++i) {
    // Buttons start at x = 16 + i * 84, that is 16, 100, 184 and 268, each 80 wide with 4-point
    // gaps; the face checks below read 4 points inside the left edges of the first three.
    auto* button = static_cast<ui::Button*>(root.addSubview(std::make_unique<ui::Button>(Rect{16.0 + i * 84, 52, 80, 32})));
    // Only the normal and selected states get faces; the pressed button has none of its own, and
    // the check below expects the normal face drawn darker.
    button->setBackgroundImage(buttonFace(Color::rgb(42, 47, 61)), ui::kControlStateNormal);
    button->setBackgroundImage(buttonFace(Color::rgb(75, 193, 210)), ui::kControlStateSelected);
    button->setTitle(titles[i], ui::kControlStateNormal);
    button->setTitleColor(Color::white(), ui::kControlStateNormal);
    button->setTitleColor(Color::rgb(140, 140, 140), ui::kControlStateDisabled);
    button->titleLabel().setFont(*ui::Font::fontWithName("Roboto-Medium", 13));
    buttons[i] = button;
  }
  // One state per button, in the order of the titles: the second pressed, the third selected, the
  // fourth disabled.
  buttons[1]->setHighlighted(true);
  buttons[2]->setSelected(true);
  buttons[3]->setEnabled(false);

  auto* imageView = static_cast<ui::ImageView*>(root.addSubview(std::make_unique<ui::ImageView>(Rect{16, 100, 96, 96})));
  imageView->setImage(gradientPicture());
  imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
  imageView->setBackgroundColor(Color::rgb(26, 30, 41));

  const Rect panelFrame{150, 110, 160, 90};
  ui::View* panel = root.addSubview(std::make_unique<ui::View>(panelFrame));
  panel->setBackgroundColor(Color::rgb(255, 255, 255));
  // The corner radius, shadow offset and shadow radius are the numbers the three panel checks at
  // the end of the test rely on.
  panel->layer().setCornerRadius(16);
  panel->layer().setShadowOpacity(0.6);
  panel->layer().setShadowOffset({6, 6});
  panel->layer().setShadowRadius(5);

  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  // The PNG is written before the comparison, so a failing run still leaves the drawn frame to
  // inspect.
  frame->writePNG(outputPath("screen.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "screen"));

  // Coordinates are truncated to whole pixels, so 179.5 reads column 179.
  auto at = [&](double x, double y) { return frame->pixel(int(x), int(y)); };
  // Only red, green and blue are compared; alpha is ignored.
  auto isBackground = [&](const std::array<uint8_t, 4>& p) { return p[0] == 232 && p[1] == 234 && p[2] == 238; };

  int glyphPixels = 0;
  // The text is dark (red 35) on a light background (red 232), so counting red below 120 counts
  // only glyph pixels and their darker antialiased edges.
  for (int y = int(labelFrame.minY()); y < int(labelFrame.maxY()); ++y) {
    for (int x = int(labelFrame.minX()); x < int(labelFrame.maxX()); ++x) glyphPixels += at(x, y)[0] < 120;
  }
  EXPECT_GT(glyphPixels, 150) << "the label's glyphs are inside its frame";

  // A point of each button's face away from its title: the pressed face is darker than the normal one.
  const auto normal = at(20, 56);
  // Both points are 4 points in from each face's top-left corner; from the centre of the radius-8
  // corner they lie sqrt(16 + 16), about 5.7 points away, so inside the rounded face.
  const auto pressed = at(104, 56);
  // Blue of the normal face is 61; the pressed face must be more than 10 below it.
  EXPECT_LT(pressed[2] + 10, normal[2]) << "pressed " << int(pressed[2]) << ", normal " << int(normal[2]);
  // The selected face was filled with blue 210, so an exact match shows it is drawn unaltered.
  EXPECT_EQ(at(188, 56)[2], 210) << "the selected face";

  // The point 1 point in from the panel's corner lies outside its 16-point rounding, so it shows
  // the root's colour.
  EXPECT_TRUE(isBackground(at(panelFrame.minX() + 1, panelFrame.minY() + 1))) << "outside the rounded corner";
  // The shadow moves 6 points right and blurs 5, so 4 points beyond the right edge it still
  // darkens the background.
  EXPECT_FALSE(isBackground(at(panelFrame.maxX() + 4, panelFrame.midY()))) << "shadow on the offset's side";
  // On the left the shadow starts near 150 + 6 - 5 = 151, so 3 points left of the panel, at 147,
  // stays pure background.
  EXPECT_TRUE(isBackground(at(panelFrame.minX() - 3, panelFrame.midY()))) << "none on the other side";
}

// A settings screen pushed on a navigation controller: a slider and a table.
class SettingsScreen : public ui::ViewController, public ui::TableViewDataSource {
 public:
  SettingsScreen() { setTitle("Settings"); }

  void viewDidLoad() override {
    view().setBackgroundColor(Color::rgb(239, 239, 244));
    slider = static_cast<ui::Slider*>(view().addSubview(std::make_unique<ui::Slider>(Rect{20, 10, 320, 34})));
    // The value 0.3 is the one the thumb check in the test passes to thumbRectForBounds.
    slider->setValue(0.3);
    table = static_cast<ui::TableView*>(view().addSubview(std::make_unique<ui::TableView>(Rect{0, 56, 360, 132})));
    table->setDataSource(this);
    // Selects row 2 of section 0, the Format row, without animation or scrolling, so the first
    // render shows it grey.
    table->selectRow(ui::IndexPath{0, 2}, false, ui::TableViewScrollPosition::None);
  }

  // Four rows for every section: the names table in cellForRow has exactly four entries.
  int numberOfRows(ui::TableView&, int) override { return 4; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override {
    // A cell is reused when the table has one under the identifier, else made new; either way
    // every field is set again below, so no old row's text or accessory remains.
    auto cell = tableView.dequeueReusableCell("setting");
    if (!cell) cell = std::make_unique<ui::TableViewCell>("setting");
    const char* names[] = {"Image size", "Quality", "Format", "History"};
    cell->textLabel().setText(names[indexPath.row]);
    cell->textLabel().setFont(*ui::Font::fontWithName("Roboto-Regular", 15));
    // Row 0 gets a disclosure indicator, row 1 a checkmark, rows 2 and 3 nothing.
    cell->setAccessoryType(indexPath.row == 0   ? ui::TableViewCellAccessory::DisclosureIndicator
                           : indexPath.row == 1 ? ui::TableViewCellAccessory::Checkmark
                                                : ui::TableViewCellAccessory::None);
    return cell;
  }

  ui::Slider* slider = nullptr;
  ui::TableView* table = nullptr;
};

TEST_F(ScreenPixels, SliderAndTablePushedOnANavigationController) {
  ui::Window& window = openWindow({360, 240});
  auto root = std::make_unique<ui::ViewController>();
  root->setTitle("Photos");
  auto* navigation = static_cast<ui::NavigationController*>(
      window.setRootViewController(std::make_unique<ui::NavigationController>(std::move(root))));
  navigation->navigationBar().setTitleFont(*ui::Font::fontWithName("Roboto-Medium", 17));
  auto settings = std::make_unique<SettingsScreen>();
  SettingsScreen* screen = settings.get();
  // Pushed without animation, so the single render below already shows the settings screen under
  // the bar.
  navigation->pushViewController(std::move(settings), false);

  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  frame->writePNG(outputPath("settings.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "settings"));

  auto at = [&](double x, double y) { return frame->pixel(int(x), int(y)); };
  const double barBottom = ui::NavigationBar::kHeight;
  // The title's glyphs are white on the bar, centred.
  int titleGlyphs = 0;
  // Counts near-white pixels in a 100-point band centred in the 360-point bar, where a centred
  // title falls.
  for (int y = 0; y < int(barBottom); ++y) {
    for (int x = 130; x < 230; ++x) titleGlyphs += at(x, y)[0] > 200;
  }
  EXPECT_GT(titleGlyphs, 40);
  // The slider's thumb at 30 %: its centre is white, the track left of it tinted, right of it grey.
  const ui::Rect thumb = screen->slider->thumbRectForBounds(screen->slider->bounds(),
                                                            screen->slider->trackRectForBounds(screen->slider->bounds()), 0.3);
  // The thumb rectangle is in the slider's own coordinates; converting with a null view gives the
  // window coordinates the pixels are read in.
  const Point thumbCentre = screen->slider->convertPoint({thumb.midX(), thumb.midY()}, nullptr);
  EXPECT_EQ(at(thumbCentre.x, thumbCentre.y)[0], 255);
  EXPECT_EQ(at(thumbCentre.x - 40, thumbCentre.y)[2], 210) << "the tinted part of the track";
  EXPECT_EQ(at(thumbCentre.x + 40, thumbCentre.y)[2], 182) << "the grey part";
  // The selected row (the third) is grey, the others white, away from text and lines.
  const Point selectedRow = screen->table->convertPoint({300, 2 * 44 + 20}, nullptr);
  const Point plainRow = screen->table->convertPoint({300, 1 * 44 + 10}, nullptr);
  EXPECT_EQ(at(selectedRow.x, selectedRow.y)[0], 217);
  EXPECT_EQ(at(plainRow.x, plainRow.y)[0], 255);
}

// A dark export panel: segmented choices, switches, a progress bar and a spinner.
TEST_F(ScreenPixels, SegmentedSwitchProgressAndActivity) {
  ui::Window& window = openWindow({360, 240});
  ui::View& root = window.rootView();
  const Color panel = Color::rgb(22, 26, 35);
  root.setBackgroundColor(panel);

  const Color segmentTint = Color::rgb(55, 66, 87);
  const Rect segmentsFrame{16, 16, 328, 30};
  auto* segments = static_cast<ui::SegmentedControl*>(root.addSubview(
      std::make_unique<ui::SegmentedControl>(std::vector<std::string>{"JPEG", "PNG", "TIFF"}, segmentsFrame)));
  segments->setTintColor(segmentTint);
  // A clear background lets the unselected segments show the panel colour, as the check on the
  // first segment expects.
  segments->setBackgroundColor(Color::clear());
  const ui::SegmentTitleAttributes titles{Color::white(), Color::clear(), *ui::Font::fontWithName("Roboto-Light", 11)};
  segments->setTitleTextAttributes(titles, ui::kControlStateNormal);
  segments->setTitleTextAttributes(titles, ui::kControlStateSelected);
  segments->setSelectedSegmentIndex(1);

  // The checks below read each switch's frame back rather than using these rectangles.
  auto* off = static_cast<ui::Switch*>(root.addSubview(std::make_unique<ui::Switch>(Rect{16, 64, 0, 0})));
  auto* on = static_cast<ui::Switch*>(root.addSubview(std::make_unique<ui::Switch>(Rect{84, 64, 0, 0})));
  on->setOn(true);

  const Rect barFrame{16, 120, 328, 3};
  auto* bar = static_cast<ui::ProgressView*>(
      root.addSubview(std::make_unique<ui::ProgressView>(ui::ProgressViewStyle::Bar, barFrame)));
  bar->setProgressTintColor(Color::white());
  bar->setTrackTintColor(Color::rgb(56, 68, 94));
  // The fill ends at 16 + 0.4 * 328 = 147.2; the checks read at 30 % (x 114.4) and 50 % (x 180),
  // on either side of it.
  bar->setProgress(0.4f);

  auto* spinner = static_cast<ui::ActivityIndicatorView*>(root.addSubview(
      std::make_unique<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge, Rect{162, 150, 35, 35})));
  // Started, so the render draws the spinner's spokes rather than nothing.
  spinner->startAnimating();

  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  frame->writePNG(outputPath("controls.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "controls"));

  auto at = [&](double x, double y) { return frame->pixel(int(x), int(y)); };
  auto is = [](const std::array<uint8_t, 4>& p, const Color& c) {
    // Rounds each component to a byte: the panel's red 22 / 255 times 255 gives 22.0, plus 0.5
    // truncates back to 22, absorbing tiny float error.
    return p[0] == int(c.red * 255 + 0.5) && p[1] == int(c.green * 255 + 0.5) && p[2] == int(c.blue * 255 + 0.5);
  };
  // Away from the titles: the selected segment is filled with the tint, the others show the panel.
  auto onScreen = [&](int index) {
    // rectForSegment is in the control's own coordinates; adding the control's origin places it in
    // the root, which fills the window from its origin.
    const Rect segment = segments->rectForSegment(index);
    return Rect{segment.origin.x + segmentsFrame.minX(), segment.origin.y + segmentsFrame.minY(), segment.size.width,
                segment.size.height};
  };
  const Rect selected = onScreen(1), first = onScreen(0);
  EXPECT_TRUE(is(at(selected.minX() + 6, selected.minY() + 4), segmentTint));
  EXPECT_TRUE(is(at(first.minX() + 8, first.minY() + 4), panel));
  for (const Rect& segment : {first, selected}) {
    int titleGlyphs = 0;
    // The 2- and 4-point insets keep segment borders out of the count; white titles have red above
    // 160 while the panel (22) and tint (55) do not.
    for (int y = int(segment.minY()) + 2; y < int(segment.maxY()) - 2; ++y) {
      for (int x = int(segment.minX()) + 4; x < int(segment.maxX()) - 4; ++x) titleGlyphs += at(x, y)[0] > 160;
    }
    EXPECT_GT(titleGlyphs, 15) << "white title glyphs inside the segment at x " << segment.minX();
  }
  // The tracks beside the thumbs: grey when off, green when on.
  EXPECT_TRUE(is(at(off->frame().maxX() - 8, off->frame().midY()), Color::rgb(229, 229, 234)));
  EXPECT_TRUE(is(at(on->frame().minX() + 8, on->frame().midY()), on->onTintColor()));
  EXPECT_EQ(at(on->frame().maxX() - 15, on->frame().midY())[0], 255) << "the thumb on the right when on";
  // The bar: white up to 40 % of its width, the track colour after.
  EXPECT_TRUE(is(at(barFrame.minX() + 0.3 * barFrame.size.width, barFrame.midY()), Color::white()));
  EXPECT_TRUE(is(at(barFrame.minX() + 0.5 * barFrame.size.width, barFrame.midY()), Color::rgb(56, 68, 94)));
  // The spinner: its bright spoke straight up, no spoke in its centre.
  EXPECT_GT(at(179.5, 153)[0], 200);
  EXPECT_TRUE(is(at(179.5, 167.5), panel));
}

}  // namespace
