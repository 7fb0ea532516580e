// A window with the view layer's pieces for a person to try: a label, buttons, an image view under
// a blurred dark backdrop, an animated panel, a stroke drawn along, the value controls, a
// navigation bar with its kinds of items, a grouped table, a picture in other orientations and a
// snapshot of the panel; the mouse is a finger. Not part of the product.
//
//   build/tools/ui_demo                      opens the window (close it to quit)
//   build/tools/ui_demo --screenshot a.png   draws one frame, writes it and quits (any video driver)
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "platform/ProgramName.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LentView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewSnapshot.h"

#include <cairo.h>

#include <cstdio>
#include <string>

namespace {

using ui::Color;
using ui::Rect;

// Draws a filled rounded rectangle (corner radius 10) of the given size on an image context at
// scale 2. The buttons use one dark face for the normal state and one light face for the
// highlighted state, both 110 by 40.
ui::ImagePtr roundedFace(const Color& colour, double width, double height) {
  const auto face = ui::ImageContext::create({width, height}, 2);
  ui::addRoundedRect(face->cairo(), {0, 0, width, height}, 10);
  ui::setSourceColor(face->cairo(), colour);
  cairo_fill(face->cairo());
  return face->image();
}

ui::ImagePtr sunset() {
  const auto picture = ui::ImageContext::create({160, 100}, 2);
  // After halving, the drawing uses a 320 by 200 space on the 160 by 100 context. The gradient's 0
  // to 200 spans the full height, and the sun at (160, 150) with radius 40 lands at (80, 75) with
  // radius 20.
  cairo_scale(picture->cairo(), 0.5, 0.5);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 200);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.15, 0.2, 0.45);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.55, 0.3);
  cairo_set_source(picture->cairo(), sky);
  cairo_paint(picture->cairo());
  // cairo_set_source keeps its own reference to the pattern, so it can be destroyed here, before
  // the paint has been used further.
  cairo_pattern_destroy(sky);
  cairo_arc(picture->cairo(), 160, 150, 40, 0, 2 * M_PI);
  cairo_set_source_rgb(picture->cairo(), 1, 0.85, 0.5);
  cairo_fill(picture->cairo());
  return picture->image();
}

// Two sections of settings rows; the first row shows no selection.
class SettingsRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfSections(ui::TableView&) override { return 2; }
  // Section 0 has two rows and section 1 has three. The names table's third slot in section 0 is
  // empty, and no row ever reaches it.
  int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 2 : 3; }
  std::string titleForHeader(ui::TableView&, int section) override { return section == 0 ? "Brush" : "History"; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override {
    // A cell is reused under the "setting" identifier when the table has one to give back.
    // Otherwise a new cell is made with the same identifier, so it can be reused later.
    std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("setting");
    if (!cell) cell = std::make_unique<ui::TableViewCell>("setting");
    static const char* names[2][3] = {{"Size", "Hardness", ""}, {"Steps kept", "Thumbnails", "Clear history"}};
    cell->textLabel().setText(names[indexPath.section][indexPath.row]);
    // Only the first row of the first section shows no selection. The rows of the second section
    // get a disclosure indicator.
    cell->setSelectionStyle(indexPath == ui::IndexPath{0, 0} ? ui::TableViewCellSelectionStyle::None
                                                             : ui::TableViewCellSelectionStyle::Default);
    cell->setAccessoryType(indexPath.section == 1 ? ui::TableViewCellAccessory::DisclosureIndicator
                                                  : ui::TableViewCellAccessory::None);
    return cell;
  }
};

// Builds the screen once the application has launched.
class DemoDelegate : public ui::ApplicationDelegate {
 public:
  // The status label, panel, image view and stroke are kept as raw pointers, because the button
  // and control closures reach them later. The root view owns them all.
  void applicationDidFinishLaunching(ui::Application& application, const std::optional<std::string>&) override {
    ui::Window* window = application.window();
    ui::View& root = window->rootView();
    root.setBackgroundColor(Color::rgb(26, 30, 41));

    auto* title = static_cast<ui::Label*>(root.addSubview(std::make_unique<ui::Label>(Rect{24, 20, 592, 40})));
    title->setFont(*ui::Font::fontWithName("BaronNeue", 26));
    title->setTextColor(Color::white());
    title->setText("Mendora views");
    // Only the title stretches with the window's width. The 592-point widths are the 640-point
    // window less a 24-point margin on each side.
    title->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);

    m_status = static_cast<ui::Label*>(root.addSubview(std::make_unique<ui::Label>(Rect{24, 60, 592, 24})));
    m_status->setFont(*ui::Font::fontWithName("Roboto-Light", 15));
    m_status->setTextColor(Color::rgb(120, 125, 128));
    m_status->setText("Press the buttons; the panel moves with a spring.");

    auto* imageView = static_cast<ui::ImageView*>(root.addSubview(std::make_unique<ui::ImageView>(Rect{24, 100, 240, 160})));
    imageView->setImage(sunset());
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Clipping keeps the rounded corners of radius 12, and the backdrop at the bottom, inside the
    // image's bounds.
    imageView->setClipsToBounds(true);
    imageView->layer().setCornerRadius(12);
    m_imageView = imageView;

    // At y 110 with height 50, the backdrop covers the bottom 50 points of the 160-point-tall
    // image view.
    ui::View* backdrop = imageView->addSubview(std::make_unique<ui::View>(Rect{0, 110, 240, 50}));
    backdrop->layer().setBackdropBlurRadius(10);
    backdrop->setBackgroundColor(Color::black().withAlpha(0.5));
    auto* caption = static_cast<ui::Label*>(backdrop->addSubview(std::make_unique<ui::Label>(Rect{12, 0, 216, 50})));
    caption->setFont(*ui::Font::fontWithName("Roboto-Light", 15));
    caption->setTextColor(Color::white());
    caption->setText("A blurred dark backdrop");

    auto stroke = std::make_unique<ui::ShapeLayer>();
    stroke->setFrame({24, 340, 592, 12});
    // With a line width of 10 and round caps, each cap reaches 5 points past its end. The line
    // from 6 to 586 therefore covers 1 to 591 of the 592-point frame, and 1 to 11 of its 12-point
    // height.
    stroke->setPath(ui::Path::line({6, 6}, {586, 6}));
    stroke->setStrokeColor(Color::rgb(0, 199, 140, 0.5));
    stroke->setLineWidth(10);
    stroke->setLineCap(ui::LineCap::Round);
    // The stroke is a layer on the root's layer, not a view. m_stroke is kept so that the Draw
    // button can animate its end.
    m_stroke = static_cast<ui::ShapeLayer*>(root.layer().addSublayer(std::move(stroke)));

    // The panel's centre starts at x 400, which is 300 plus half of 200. The Move button flips it
    // between 400 and 520.
    m_panel = root.addSubview(std::make_unique<ui::View>(Rect{300, 110, 200, 120}));
    m_panel->setBackgroundColor(Color::rgb(42, 47, 61));
    m_panel->layer().setCornerRadius(18);
    m_panel->layer().setShadowOpacity(0.7);
    m_panel->layer().setShadowOffset({0, 8});
    m_panel->layer().setShadowRadius(8);
    m_panel->layer().setBorderWidth(1);
    m_panel->layer().setBorderColor(Color::rgb(75, 193, 210));

    const char* titles[] = {"Move", "Fade", "Turn", "Flip", "Draw"};
    for (int i = 0; i < 5; ++i) {
      // Five buttons of 110 points, 10 apart.
      auto* button = static_cast<ui::Button*>(root.addSubview(std::make_unique<ui::Button>(Rect{24.0 + i * 120, 290, 110, 40})));
      button->setBackgroundImage(roundedFace(Color::rgb(42, 47, 61), 110, 40), ui::kControlStateNormal);
      button->setBackgroundImage(roundedFace(Color::rgb(75, 193, 210), 110, 40), ui::kControlStateHighlighted);
      button->setTitle(titles[i], ui::kControlStateNormal);
      button->titleLabel().setFont(*ui::Font::fontWithName("Roboto-Medium", 16));
      // Each closure copies its own i, so the five buttons call press with 0 to 4. They run from x
      // 24 to x 504, and the last one ends at 614.
      button->addTarget(this, [this, i](ui::Control&) { press(i); }, ui::kControlEventTouchUpInside);
    }
    addValueControls(root);
    addNavigationBar(root);
    addTable(root);
    // The pictures come last because they include a snapshot of the panel, which must already be
    // built and styled.
    addPictures(root);
  }

 private:
  // A bar with a custom view on the left, a title view and the Done item beside an Edit item.
  void addNavigationBar(ui::View& root) {
    auto* bar = static_cast<ui::NavigationBar*>(root.addSubview(std::make_unique<ui::NavigationBar>(Rect{24, 420, 592, 44})));
    ui::NavigationItem item;
    auto dot = std::make_unique<ui::View>(Rect{0, 0, 24, 24});
    dot->setBackgroundColor(Color::rgb(75, 193, 210));
    dot->layer().setCornerRadius(12);
    item.leftBarButtonItems = {ui::BarButtonItem::fixedSpace(4), std::make_shared<ui::BarButtonItem>(std::move(dot))};
    auto title = std::make_unique<ui::Label>(Rect{0, 0, 160, 30});
    title->setText("A title view");
    title->setTextColor(Color::rgb(75, 193, 210));
    title->setTextAlignment(ui::TextAlignment::Center);
    item.titleView = ui::LentView::make(std::move(title));
    item.rightBarButtonItems = {
        std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [this] { m_status->setText("Done"); }),
        ui::BarButtonItem::fixedSpace(12), std::make_shared<ui::BarButtonItem>("Edit", [this] { m_status->setText("Edit"); })};
    bar->showItem(item, "", {});
    // The item, with its closures and views, is kept alive in the delegate rather than ending with
    // this function.
    m_barItem = std::move(item);
  }

  void addTable(ui::View& root) {
    auto* table = static_cast<ui::TableView*>(
        root.addSubview(std::make_unique<ui::TableView>(Rect{24, 474, 280, 150}, ui::TableViewStyle::Grouped)));
    auto header = std::make_unique<ui::Label>(Rect{0, 0, 280, 30});
    header->setText("  A grouped table");
    header->setTextColor(Color::rgb(42, 47, 61));
    table->setTableHeaderView(std::move(header));
    // m_rows is a member of the delegate, so the table's data source and delegate pointers stay
    // valid for as long as the delegate lives.
    table->setDataSource(&m_rows);
    table->setTableDelegate(&m_rows);
    table->flashScrollIndicators();
  }

  // The sunset upside down, turned a quarter clockwise, and a snapshot of the panel.
  void addPictures(ui::View& root) {
    const ui::ImagePtr picture = sunset();
    const platform::ImageOrientation turns[] = {platform::ImageOrientation::DownMirrored, platform::ImageOrientation::Right};
    double x = 320;
    // Each picture is shown at 0.6 of its turned size, starting at x 320, with 12 points between
    // pictures. For example, a 160 by 100 size gives a 96 by 60 view and moves x on by 108.
    for (platform::ImageOrientation turn : turns) {
      const ui::ImagePtr turned = ui::Image::imageWithPicture(picture->picture(), picture->scale(), turn);
      const ui::Size size = turned->size();
      auto* view = static_cast<ui::ImageView*>(root.addSubview(std::make_unique<ui::ImageView>(turned)));
      view->setFrame({x, 474, size.width * 0.6, size.height * 0.6});
      x += size.width * 0.6 + 12;
    }
    // The snapshot is taken once, so it shows the panel as it is at launch. Its 100 by 60 frame is
    // half the panel's 200 by 120.
    auto* snapshot = static_cast<ui::ImageView*>(root.addSubview(std::make_unique<ui::ImageView>(ui::imageWithView(*m_panel))));
    snapshot->setFrame({x, 474, 100, 60});
  }

  // A segmented choice that sets the progress bar, and a switch that runs the spinner.
  void addValueControls(ui::View& root) {
    auto* choice = static_cast<ui::SegmentedControl*>(root.addSubview(std::make_unique<ui::SegmentedControl>(
        std::vector<std::string>{"Small", "Medium", "Large"}, Rect{24, 368, 250, 30})));
    choice->setTintColor(Color::rgb(75, 193, 210));
    choice->setSelectedSegmentIndex(0);
    auto* bar = static_cast<ui::ProgressView*>(
        root.addSubview(std::make_unique<ui::ProgressView>(ui::ProgressViewStyle::Default, Rect{290, 382, 180, 3})));
    // The starting progress of one third matches the first segment, which is selected above.
    bar->setProgress(1.0f / 3);
    choice->addTarget(this, [this, choice, bar](ui::Control&) {
      // The bar is set from the index: Small gives 1/3, Medium gives 2/3 and Large gives 1.
      bar->setProgress(float(choice->selectedSegmentIndex() + 1) / 3, true);
      m_status->setText("Chose " + choice->titleForSegmentAtIndex(choice->selectedSegmentIndex()));
    }, ui::kControlEventValueChanged);

    auto* spinner = static_cast<ui::ActivityIndicatorView*>(
        root.addSubview(std::make_unique<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge, Rect{570, 365, 37, 37})));
    auto* toggle = static_cast<ui::Switch*>(root.addSubview(std::make_unique<ui::Switch>(Rect{500, 368, 0, 0})));
    toggle->addTarget(this, [toggle, spinner](ui::Control&) {
      // The switch's state decides, each time it changes, whether the spinner is started or
      // stopped.
      toggle->isOn() ? spinner->startAnimating() : spinner->stopAnimating();
    }, ui::kControlEventValueChanged);
  }

  void press(int which) {
    ++m_presses;
    // Only a count of exactly 1 uses the singular word "time".
    m_status->setText("Pressed " + std::to_string(m_presses) + (m_presses == 1 ? " time" : " times"));
    switch (which) {
      case 0: {
        // The panel starts at x 400, which is not above 420, so the first press sends it to 520.
        // The next press sends it back to 400.
        const double x = m_panel->center().x > 420 ? 400 : 520;
        ui::View::animateWithSpring(0.8, 0, 0.4, 0, 0, [&] { m_panel->setCenter({x, m_panel->center().y}); });
        break;
      }
      case 1: {
        // The panel's alpha alternates between 1 and 0.2: full opacity fades, and anything less
        // returns to 1.
        const double alpha = m_panel->alpha() < 1 ? 1 : 0.2;
        ui::View::animate(0.4, [&] { m_panel->setAlpha(alpha); });
        break;
      }
      case 2:
        // The turn count cycles through 0 to 3, and the rotation is set absolutely, not added. So
        // the panel goes to 0°, 90°, 180° or 270°, and after four presses it is back upright.
        m_turns = (m_turns + 1) % 4;
        ui::View::animate(0.5, [&] { m_panel->setTransform(ui::AffineTransform::rotation(m_turns * M_PI / 2)); });
        break;
      case 3:
        ui::View::transition(*m_imageView, 0.4, ui::kAnimationOptionTransitionFlipFromRight, [] {});
        break;
      // Index 4 (Draw), and any index outside 0 to 3, replays the stroke from its start to its end
      // over 0.75 s.
      default:
        m_stroke->addAnimation("strokeEnd", ui::LayerAnimation::basic(ui::LayerProperty::StrokeEnd, 0.0, 1.0, 0.75));
        break;
    }
  }

  // These are null until the screen is built at launch. They point into views and layers that the
  // root owns.
  ui::Label* m_status = nullptr;
  ui::View* m_panel = nullptr;
  ui::View* m_imageView = nullptr;
  ui::ShapeLayer* m_stroke = nullptr;
  ui::NavigationItem m_barItem;
  SettingsRows m_rows;
  // This counts every button press, whichever button it was.
  int m_presses = 0;
  int m_turns = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // The program's folders, fixed before anything reads one.
  platform::ProgramName::fix(KMendoraProgramName);
  std::string screenshot;
  // Only exactly two arguments, "--screenshot" and a path, choose the screenshot mode. Any other
  // arguments open the window.
  if (argc == 3 && std::string(argv[1]) == "--screenshot") screenshot = argv[2];

  platform::SystemClock clock;
  DemoDelegate delegate;
  auto application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  // The window is 640 by 640, which the layout's 24-point margins and 592-point widths assume.
  if (!application->setWindow(ui::Window::create("Mendora views", {640, 640}))) return 1;
  application->launch(std::nullopt);
  if (!screenshot.empty()) {
    application->window()->render();
    // One frame is rendered and read back to a PNG, and run is never called. The exit code is 0
    // only when the write succeeds.
    return application->window()->readPixels()->writePNG(screenshot) ? 0 : 1;
  }
  // Per the usage line, this is reached when the window is closed.
  application->run();
  return 0;
}
