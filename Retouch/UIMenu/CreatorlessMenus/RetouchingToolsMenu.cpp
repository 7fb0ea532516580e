// An older strip of retouching tools above the bottom menu.
#include "Retouch/UIMenu/CreatorlessMenus/RetouchingToolsMenu.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/UIMenu/CreatorlessMenus/CreatorlessMenuColors.h"
#include "Retouch/UIMenu/UIToolsMenu/IRootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolMenuEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

namespace {

// One button of the strip: its title and the tag that onBtnPressed tests.
struct RetouchingToolsEntry {
  const char* title;
  int tag;
};

// The array's order is the buttons' order from left to right.
constexpr RetouchingToolsEntry kRetouchingToolsEntries[] = {
    {"Clone Stamp", RetouchingToolsMenu::KCloneStampTag},
    {"Patch tool", RetouchingToolsMenu::KPatchToolTag},
    {"Red eye", RetouchingToolsMenu::KRedEyeTag},
};

// A 40-point button at y 5 leaves 5 points above and below it in the 50-point strip.
constexpr double kRetouchingToolsButtonTop = 5;

}  // namespace

RetouchingToolsMenu::RetouchingToolsMenu(ui::View* rootView, IRootMenu* rootMenu) : CustomMenu(rootView, rootMenu) {
  // The qualified call runs this class's version directly during construction.
  RetouchingToolsMenu::initControls();
}

RetouchingToolsMenu::~RetouchingToolsMenu() = default;

void RetouchingToolsMenu::initControls() {
  ui::View* view = getView();
  // Built once, by the constructor; a later call would stack a second row on the first.
  if (view == nullptr || !view->subviews().empty()) return;
  IRootMenu* root = getRootMenu();
  // Without a root menu, the height and width fall back to zero, which leaves the strip at y -50
  // with no width.
  const double parentHeight = root != nullptr ? root->getParentViewFrame().size.height : 0;
  const ui::Size bottomMenu = root != nullptr ? root->getBottomMenuFrame().size : ui::Size{};
  // The strip sits just above the bottom menu. For example, a parent height of 480 and a bottom
  // menu of 60 give y 370.
  view->setFrame({0, parentHeight - (bottomMenu.height + KStripHeight), bottomMenu.width, KStripHeight});
  view->setBackgroundColor(ui::Color::clear());
  view->setTag(0);
  auto scroll = std::make_unique<ui::ScrollView>(view->bounds());
  scroll->setBackgroundColor(ui::Color::clear());

  // Centred when the row fits, else from the left edge, scrolling.
  const double count = static_cast<double>(std::size(kRetouchingToolsEntries));
  // With three buttons, the row is 3 × 60 + 2 × 5 = 190 points wide.
  const double rowWidth = count * KButtonWidth + (count - 1) * KButtonSpacing;
  const double width = view->bounds().size.width;
  // For example, width 320 starts the row at trunc(130 / 2) = 65, while width 150 starts it at 5
  // and scrolls.
  double x = width < rowWidth ? KButtonSpacing : std::trunc((width - rowWidth) / 2);
  // If the font is not found, the buttons keep their default title font.
  const std::optional<ui::Font> font = ui::Font::fontWithName("HelveticaNeue", KFontSize);
  for (const RetouchingToolsEntry& entry : kRetouchingToolsEntries) {
    auto button = std::make_unique<ui::Button>(ui::Rect{x, kRetouchingToolsButtonTop, KButtonWidth, KButtonHeight});
    button->setBackgroundColor(creatorless_menu_colors::kGray);
    button->setTitle(entry.title, ui::kControlStateNormal);
    if (font) button->titleLabel().setFont(*font);
    button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
    button->setTitleColor(creatorless_menu_colors::kLightGray, ui::kControlStateHighlighted);
    button->setTag(entry.tag);
    m_links.addAction(*button, ui::kControlEventTouchUpInside, [this](ui::Control& sender) { onBtnPressed(sender); });
    scroll->addSubview(std::move(button));
    x += KButtonWidth + KButtonSpacing;
  }
  // The content is 3 × 65 = 195 points wide: the narrow start of 5 plus the row's 190, so
  // scrolling reaches the last button's edge.
  scroll->setContentSize({count * (KButtonWidth + KButtonSpacing), KStripHeight});
  view->addSubview(std::move(scroll));
}

void RetouchingToolsMenu::onBtnPressed(ui::Control& sender) {
  // The Patch tool and Red eye tags return here without acting.
  if (sender.tag() != KCloneStampTag) return;
  // The menu switch runs inside ToolMenuEngine::perform, with the text describing the action.
  ToolMenuEngine::perform("switching to the clone stamp from the retouching strip",
                          [] { getPhotoEditor()->switchToMenu(KMenuCloneStamp, true); });
}

void RetouchingToolsMenu::toolButtonClicked(ui::Control& sender) {
  // The control is remembered without ownership, so it must outlive any use of selectedButton.
  m_selectedButton = &sender;
  hide();
}
