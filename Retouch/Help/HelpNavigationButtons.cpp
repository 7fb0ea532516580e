// The back and Done buttons that the pushed help pages put in their navigation bar.
#include "Retouch/Help/HelpNavigationButtons.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"

namespace {

// The common build for both bar buttons: a clear background, normal and highlighted title colours,
// the style's 13-point face, and the title moved down by titleInset (2 in the lower-case
// languages, else 0).
std::unique_ptr<ui::Button> makeHelpBarButton(const std::string& title, const ui::Color& color,
                                              const ui::Color& highlighted, std::function<void()> action) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto button = std::make_unique<ui::Button>();
  button->setBackgroundColor(ui::Color::clear());
  button->setTitle(title, ui::kControlStateNormal);
  button->setTitleColor(color, ui::kControlStateNormal);
  button->setTitleColor(highlighted, ui::kControlStateHighlighted);
  button->titleLabel().setFont(style.font(HelpNavigationButtons::kFontSize));
  button->setTitleEdgeInsets({style.titleInset(), 0, 0, 0});
  // The button itself is the target, and the action it owns runs on touch-up inside.
  button->addTarget(button.get(), [action = std::move(action)](ui::Control&) { action(); },
                    ui::kControlEventTouchUpInside);
  return button;
}

// The negative fixed space comes first in the left items, so that it pulls the button towards the
// bar's edge.
std::vector<std::shared_ptr<ui::BarButtonItem>> behindEdgeSpace(std::unique_ptr<ui::Button> button) {
  return {ui::BarButtonItem::fixedSpace(HelpNavigationButtons::kEdgeSpace),
          std::make_shared<ui::BarButtonItem>(std::move(button))};
}

}  // namespace

double HelpNavigationButtons::barHeight(ui::ViewController& page) {
  ui::NavigationController* navigation = page.navigationController();
  const double height = navigation ? navigation->navigationBar().frame().size.height : 0;
  // No navigation controller gives 0, which becomes 44. A 32-point bar also gives 44, and a
  // 56-point bar keeps 56.
  return height < kShortestUsableBarHeight ? kDefaultBarHeight : height;
}

std::unique_ptr<ui::Button> HelpNavigationButtons::makeDoneButton(double barHeight, std::function<void()> dismiss) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto button = makeHelpBarButton(style.casedTitle("Done"), doneTitleColor(), doneHighlightedColor(), std::move(dismiss));
  // The button is measured with an empty size, which yields the width its title needs. It is
  // placed titleInset down, at the bar's full height.
  const double width = button->sizeThatFits({}).width;
  button->setFrame({0, style.titleInset(), width, barHeight});
  return button;
}

std::unique_ptr<ui::Button> HelpNavigationButtons::makeBackButton(double barHeight, const std::string& backTitleKey,
                                                                  std::function<void()> back) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto button = makeHelpBarButton(style.casedTitle(backTitleKey), ui::Color::white(), ui::Color::rgb(128, 128, 128),
                                  std::move(back));
  button->setImage(ui::Image::imageNamed(kBackImage), ui::kControlStateNormal);
  button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  // The measured width of the image and title, plus 20 points.
  const double width = button->sizeThatFits({}).width + kBackExtraWidth;
  button->setFrame({0, 0, width, barHeight});
  return button;
}

void addBackAndDoneBtn(ui::ViewController& page, const std::string& backTitleKey,
                       std::function<void()> dismissController) {
  const double height = HelpNavigationButtons::barHeight(page);
  ui::ViewController* shown = &page;
  // The back action pops only while this lifetime token is alive. Once the page is gone, a tap
  // does nothing, and the captured raw pointer is not used.
  std::weak_ptr<const void> alive = page.lifetime();
  page.navigationItem().leftBarButtonItems = behindEdgeSpace(HelpNavigationButtons::makeBackButton(
      height, backTitleKey, [shown, alive] {
        if (!alive.expired()) backToPreviousViewController(*shown);
      }));
  addDoneBtn(page, std::move(dismissController));
}

void addDoneBtn(ui::ViewController& page, std::function<void()> dismissController) {
  page.navigationItem().rightBarButtonItems = {std::make_shared<ui::BarButtonItem>(
      HelpNavigationButtons::makeDoneButton(HelpNavigationButtons::barHeight(page), std::move(dismissController)))};
}

void backToPreviousViewController(ui::ViewController& page) {
  if (ui::NavigationController* navigation = page.navigationController()) navigation->popViewController(true);
}

ui::InterfaceOrientation helpWindowOrientation() {
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application ? application->window() : nullptr;
  // Portrait is the fallback when there is no application or no window.
  return window ? window->interfaceOrientation() : ui::InterfaceOrientation::Portrait;
}

void popAndTellStartScreen(ui::ViewController& page) {
  ui::NavigationController* navigation = page.navigationController();
  if (navigation == nullptr) return;
  // The page lives on until its slide ends, so the stack is still there to be searched.
  navigation->popViewController(true);
  // The stack is searched from its bottom, and only the first FirstScreenViewController found is
  // told.
  for (ui::ViewController* controller : navigation->viewControllers()) {
    if (auto* start = dynamic_cast<FirstScreenViewController*>(controller)) {
      start->willRotateToInterfaceOrientation(helpWindowOrientation(), 0);
      break;
    }
  }
}

void dismissHelpPresentation(ui::ViewController& page) {
  ui::NavigationController* navigation = page.navigationController();
  (navigation ? static_cast<ui::ViewController&>(*navigation) : page).dismissViewController(true);
}
