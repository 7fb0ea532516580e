// A window with the settings screen presented in its navigation controller, over presets of the
// test's own; taps go through the window as a person's would.
#pragma once

#include "Retouch/Sources/Settings/AppSettingsViewController.h"
#include "platform/Presets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <string>
#include <vector>

class SettingsScreenTest : public uitest::ApplicationTest {
 protected:
  static constexpr ui::Size kWindowSize{320, 568};

  SettingsScreenTest() : m_savedPresets(g_presets.dictionary()) {
    g_presets.replace(platform::PropertyList::dictionary());
  }
  ~SettingsScreenTest() override { g_presets.replace(m_savedPresets); }

  void TearDown() override { application.reset(); }

  // The settings screen presented (without animation) over a plain screen.
  AppSettingsViewController& openSettings() {
    window = &openWindow(kWindowSize);
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
    auto settings = std::make_unique<AppSettingsViewController>(ui::TableViewStyle::Plain, presenter);
    AppSettingsViewController* shown = settings.get();
    auto navigation = std::make_unique<ui::NavigationController>(std::move(settings));
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    presenter->presentViewController(std::move(navigation), false);
    advance(0.1);
    return *shown;
  }

  ui::NavigationController& navigation() {
    return *static_cast<ui::NavigationController*>(presenter->presentedViewController());
  }

  // Time passes, then the screens are laid out as for the next frame.
  void advance(double seconds) {
    clock.advance(seconds);
    application->runLoop().runPending();
    if (window) window->rootView().layoutIfNeeded();
  }

  // A tap at a point of the view, then time for the animations it starts.
  void tap(ui::View& view, const ui::Point& point) {
    const ui::Point at = view.convertPoint(point, nullptr);
    window->touchDispatcher().touchBegan(0, at, clock.now());
    window->touchDispatcher().touchEnded(0, at, clock.now() + 0.05);
    advance(1.0);
  }
  void tapRow(ui::TableView& table, int row) {
    const ui::Rect rect = table.rectForRow({0, row});
    tap(table, {rect.midX() - 60, rect.midY()});
  }

  // The texts of every label in a cell's content, in view order.
  static std::vector<std::string> cellTexts(ui::TableViewCell& cell) {
    std::vector<std::string> texts;
    collectTexts(cell.contentView(), texts);
    return texts;
  }
  static void collectTexts(ui::View& view, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty()) texts.push_back(label->text());
    for (const auto& subview : view.subviews()) collectTexts(*subview, texts);
  }

  ui::Window* window = nullptr;
  ui::ViewController* presenter = nullptr;
  testsupport::ScopedEnvironment language{"LANGUAGE", "en"};

 private:
  platform::PropertyList m_savedPresets;
};
