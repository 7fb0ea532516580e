// The choice lists alone in a window of a phone's screen, tapped as a person taps them.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Export/ExportChooserView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/SysInfoTestApi.h"

namespace exportchoosertest {

inline platform::DeviceProfile phone5_5() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3);
}
inline platform::DeviceProfile phone375() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2);
}

class ExportChooserTest : public uitest::ApplicationTest {
 protected:
  // A window of the profile's screen, turned to landscape when asked.
  ui::Window& openPhone(const platform::DeviceProfile& profile, bool landscape = false) {
    device = std::make_unique<SysInfoTestApi::ScopedProfile>(profile);
    const double shorter = std::min(profile.screenWidth, profile.screenHeight);
    const double longer = std::max(profile.screenWidth, profile.screenHeight);
    return openWindow(landscape ? ui::Size{longer, shorter} : ui::Size{shorter, longer});
  }

  // A touch down and up on the row's middle, through the window.
  void tapRow(ExportChooserView& chooser, int row) {
    const ui::Rect rect = chooser.tableView().rectForRow({0, row});
    const ui::Point at = chooser.tableView().convertPoint({rect.midX(), rect.midY()}, nullptr);
    ui::Window& window = *application->window();
    window.touchDispatcher().touchBegan(0, at, clock.now());
    window.touchDispatcher().touchEnded(0, at, clock.now() + 0.05);
    application->runLoop().runPending();
  }

  // Each row's text and whether it is drawn as the chosen one (white).
  static std::vector<std::pair<std::string, bool>> shownRows(ExportChooserView& chooser) {
    std::vector<std::pair<std::string, bool>> rows;
    for (int row = 0; row < chooser.tableView().numberOfRows(0); ++row) {
      ui::TableViewCell* cell = chooser.tableView().cellForRow({0, row});
      if (cell == nullptr) {
        rows.emplace_back("<not shown>", false);
        continue;
      }
      auto* label = dynamic_cast<ui::Label*>(cell->contentView()
                                                 .viewWithTag(ExportChooserView::KRowViewTag)
                                                 ->viewWithTag(ExportChooserView::KRowLabelTag));
      rows.emplace_back(label ? label->text() : "<no label>", label && label->textColor() == ui::Color::white());
    }
    return rows;
  }

  std::unique_ptr<SysInfoTestApi::ScopedProfile> device;
};

}  // namespace exportchoosertest
