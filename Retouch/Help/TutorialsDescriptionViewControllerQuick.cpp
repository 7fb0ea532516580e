// The quick tutorials' description page.
#include "Retouch/Help/TutorialsDescriptionViewControllerQuick.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialsViewControllerQuick.h"
#include "Retouch/Sources/Controls/CustomLabel.h"

namespace {

// A 3x phone draws the Back arrow further in.
constexpr double kDescriptionLargeScaleThreshold = 2.9;

}  // namespace

// Both arguments are ignored. The view's size comes from loadView instead.
TutorialsDescriptionViewControllerQuick::TutorialsDescriptionViewControllerQuick(const ui::Rect&, int) {}

void TutorialsDescriptionViewControllerQuick::loadView() {
  using Pager = TutorialsViewControllerQuick;
  // The page takes the pager's screen size for the current orientation, so it covers the same area
  // as the pager.
  setView(std::make_unique<ui::View>(ui::Rect{{0, 0}, Pager::screenSize(Pager::currentOrientation())}));
}

void TutorialsDescriptionViewControllerQuick::viewDidLoad() { createContent(); }

void TutorialsDescriptionViewControllerQuick::createContent() {
  using Pager = TutorialsViewControllerQuick;
  ui::View& root = view();
  const double W = root.bounds().size.width, H = root.bounds().size.height;
  root.setBackgroundColor(Pager::darkBlue());

  auto title = std::make_unique<CustomLabel>(kTitle, Pager::kTitleFont, 13, ui::Rect{}, W);
  title->setFrame({0, 0, W, Pager::kHeaderHeight});
  title->setTextColor(ui::Color::white());
  title->setTextAlignment(ui::TextAlignment::Center);
  root.addSubview(std::move(title));

  // The Back button spans the left 40% of the header. Its arrow and title are placed inside it by
  // edge insets.
  auto back = std::make_unique<ui::Button>(ui::Rect{0, 0, 0.4 * W, Pager::kHeaderHeight});
  back->setTitle(kBackTitle, ui::kControlStateNormal);
  back->titleLabel().setFont(helpFont(Pager::kTitleFont, 13));
  back->setTitleColor(Pager::greyBlue(), ui::kControlStateNormal);
  back->setBackgroundColor(ui::Color::clear());
  back->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  const ui::ImagePtr arrow = ui::Image::imageNamed(Pager::kBackArrow);
  back->setImage(arrow, ui::kControlStateNormal);
  // On screens scaled above 2.9, both insets double. For example, with a 12-point-wide arrow the
  // title inset is 80 + 12 = 92 instead of 40 + 12 = 52. A missing arrow counts as zero width.
  const bool large = Pager::screenScale() > kDescriptionLargeScaleThreshold;
  back->setImageEdgeInsets({0, large ? 60.0 : 30.0, 0, 0});
  back->setTitleEdgeInsets({0, (large ? 80.0 : 40.0) + (arrow ? arrow->size().width : 0), 0, 0});
  back->addTarget(this, [this](ui::Control&) { onBackButtonPressed(); }, ui::kControlEventTouchUpInside);
  // The button is owned by the root view; this pointer is kept only for backButton().
  m_backButton = back.get();
  root.addSubview(std::move(back));

  auto content = std::make_unique<ui::View>(ui::Rect{0, Pager::kHeaderHeight, W, H - Pager::kHeaderHeight});
  content->setBackgroundColor(Pager::green());
  // addSubview hands back the added view, which contentArea() then exposes. Nothing is placed in
  // it here.
  m_contentArea = root.addSubview(std::move(content));
}

void TutorialsDescriptionViewControllerQuick::onBackButtonPressed() { dismissViewController(true); }
