// Rows of plain text buttons for a top bar.
#include "Retouch/Sources/Controls/TopBarToolPanel.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"

namespace {

// Tags are fixed per button, not by position: "Info" has 3 and "Export" 2.
constexpr TopBarTabPanel::Tab KMainToolTabs[] = {{"<", 0}, {"Original", 1}, {"Info", 3}, {"Export", 2}};
constexpr TopBarTabPanel::Tab KToolTabs[] = {{"Original", 0}, {"Undo", 1}, {"Redo", 2}, {"Help", 3}};

// The platform's light grey.
const ui::Color KPressedTitleColor{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

}  // namespace

TopBarTabPanel::TopBarTabPanel(const ui::Rect& frame, double height, std::span<const Tab, KTabCount> tabs)
    : ui::View({frame.origin, {frame.size.width, height}}) {
  createTabBar(tabs);
}

// The span's fixed extent of four makes a tab array of any other length fail to compile.
void TopBarTabPanel::createTabBar(std::span<const Tab, KTabCount> tabs) {
  setBackgroundColor(ui::Color::clear());
  // A 320-point panel gives four 80-point buttons at x 0, 80, 160 and 240.
  const double width = bounds().size.width / KTabCount, height = bounds().size.height;
  for (int i = 0; i < KTabCount; ++i) {
    auto button = std::make_unique<ui::Button>(ui::Rect(i * width, 0, width, height));
    button->setTitle(tabs[i].title, ui::kControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
    button->setTitleColor(KPressedTitleColor, ui::kControlStateHighlighted);
    button->setTag(tabs[i].tag);
    addSubview(std::move(button));
  }
}

TopBarMainToolPanel::TopBarMainToolPanel(const ui::Rect& frame) : TopBarTabPanel(frame, KHeight, KMainToolTabs) {}

TopBarToolPanel::TopBarToolPanel(const ui::Rect& frame)
    : TopBarTabPanel(frame, SysInfo::is5_5InchDisplay() ? KHeight5_5Inch : KHeight, KToolTabs) {}
