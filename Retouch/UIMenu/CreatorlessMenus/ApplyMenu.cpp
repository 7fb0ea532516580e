// A bar of Apply and Cancel with a parameter's name between them.
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenu.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenuDelegate.h"
#include "Retouch/UIMenu/CreatorlessMenus/CreatorlessMenuColors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

// A faint wash behind each button's picture.
constexpr ui::Color kApplyMenuButtonBackground{0.3, 0.3, 0.3, 0.1};

}  // namespace

// Nothing is built here; initControls builds the bar later, and only once.
ApplyMenu::ApplyMenu(ui::View* rootView, IRootMenu* rootMenu) : CustomMenu(rootView, rootMenu) {}

ApplyMenu::~ApplyMenu() = default;

// Each button has an empty title and a picture for its normal and its pressed states, and its tag
// tells Apply from Cancel.
std::unique_ptr<ui::Button> ApplyMenu::makeButton(double x, double y, const std::string& image,
                                                  const std::string& pressedImage, int tag) {
  auto button = std::make_unique<ui::Button>(ui::Rect{x, y, KButtonWidth, KButtonHeight});
  button->setTitle("", ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(image), ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(pressedImage), ui::kControlStateHighlighted);
  button->setBackgroundColor(kApplyMenuButtonBackground);
  button->setTitleColor(creatorless_menu_colors::kLightGray, ui::kControlStateNormal);
  button->setTitleColor(creatorless_menu_colors::kGray, ui::kControlStateHighlighted);
  button->setTag(tag);
  // The action runs on touch-up-inside through the menu's own links and routes every press to
  // onButtonPressed.
  m_links.addAction(*button, ui::kControlEventTouchUpInside, [this](ui::Control& sender) { onButtonPressed(sender); });
  return button;
}

void ApplyMenu::initControls() {
  ui::View* view = getView();
  ui::View* root = getRootView();
  // Built once: the bar goes to the root view with the first call.
  if (view == nullptr || root == nullptr || m_applyBtn != nullptr) return;
  const double width = root->bounds().size.width;
  // The mask keeps the bar's width following the root view's width.
  view->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                            ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin);
  // The bar starts at the root's top and stays there until show slides it to the foot.
  view->setFrame({0, 0, width, KHeight});
  view->setBackgroundColor(creatorless_menu_colors::kDarkGray);

  // The buttons are taller than the bar and stand out of it equally at top and bottom.
  const double y = (KHeight - KButtonHeight) / 2;
  m_cancelBtn = static_cast<ui::Button*>(
      view->addSubview(makeButton(KButtonInset, y, "cancel.png", "cancel_pressed.png", KCancelTag)));
  // Apply sits 10 points from the right edge. For example, a root width of 320 puts it at x 240.
  m_applyBtn = static_cast<ui::Button*>(view->addSubview(
      makeButton(width - KButtonWidth - KButtonInset, y, "apply.png", "apply_pressed.png", KApplyTag)));

  // The label fills the space between the buttons. For example, width 320 gives x 80 and a label
  // width of 160.
  const double labelX = KButtonInset + KButtonWidth;
  auto label = std::make_unique<ui::Label>(ui::Rect{labelX, y, width - 2 * labelX, KButtonHeight});
  label->setText("parameter");
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color::clear());
  // addSubview returns the child it now owns, so the menu keeps only a non-owning pointer to it.
  m_parameterLabel = static_cast<ui::Label*>(view->addSubview(std::move(label)));

  // The bar moves into the root view here. From now on a non-null m_applyBtn marks it as built.
  root->addSubview(takeView());
}

void ApplyMenu::slideTo(const ui::Rect& frame) {
  ui::View* view = getView();
  // The lambda copies the view pointer and the target frame. The slide is counted as an animation.
  animateCounted(KSlideDuration, 0, ui::kAnimationOptionCurveLinear, [view, frame] { view->setFrame(frame); });
}

void ApplyMenu::show() {
  if (ui::View* root = getRootView(); getView() != nullptr && root != nullptr) {
    const ui::Size size = root->bounds().size;
    // For example, a root height of 480 slides the bar to y 440.
    slideTo({0, size.height - KHeight, size.width, KHeight});
  }
  CustomMenu::show();
}

void ApplyMenu::hide() {
  if (ui::View* root = getRootView(); getView() != nullptr && root != nullptr) {
    const ui::Size size = root->bounds().size;
    // The bar goes just below the root's bottom edge with zero height, so nothing of it shows.
    slideTo({0, size.height, size.width, 0});
  }
  CustomMenu::hide();
}

void ApplyMenu::onButtonPressed(ui::Control& sender) {
  const int tag = sender.tag();
  // Only tags 0 and 1 pass, so the narrowing cast cannot lose bits.
  if ((tag == KApplyTag || tag == KCancelTag) && m_delegate != nullptr)
    m_delegate->onApplyMenuButtonPressed(static_cast<std::uint16_t>(tag));
}

void ApplyMenu::setTitle(const std::string& title) {
  if (m_parameterLabel != nullptr) m_parameterLabel->setText(title);
}

// Before initControls has built the label, this returns an empty string, and setTitle does
// nothing.
std::string ApplyMenu::getTitle() const { return m_parameterLabel != nullptr ? m_parameterLabel->text() : std::string(); }
