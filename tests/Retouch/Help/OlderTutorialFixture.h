// The older tutorial screens on a navigation stack without a bar, as the tutorials menu holds them,
// with helpers to find what their rows show.
#pragma once

#include "HelpScreenFixture.h"
#include "Retouch/Help/OlderTutorialLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

class OlderTutorialTest : public HelpScreenTest {
 protected:
  void usePhoneLandscape() { useDevice(platform::UserInterfaceIdiom::Phone, {568, 320}); }
  void useTabletLandscape() { useDevice(platform::UserInterfaceIdiom::Pad, {1024, 768}); }

  // A navigation stack without a bar over a plain page, presented in the window.
  ui::NavigationController& navigation() {
    if (!m_navigation) {
      auto stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
      stack->setNavigationBarHidden(true);
      m_navigation = stack.get();
      presenter().presentViewController(std::move(stack), false);
      advance(0.5);
    }
    return *m_navigation;
  }

  // Pushes the screen (made as the caller says) and, as the menu does, tells it the orientation.
  template <typename Screen>
  Screen& push(std::unique_ptr<Screen> screen) {
    Screen* shown = screen.get();
    navigation().pushViewController(std::move(screen), false);
    shown->willRotateToInterfaceOrientation(OlderTutorialLayout::currentOrientation(), 0.2);
    advance(0.5);
    return *shown;
  }

  // The window turned, as a person turns it on the desktop.
  void turnTo(ui::Size size) {
    window->setSize(size);
    advance(0.5);
  }

  // The rows of each section the table shows, as its data source (the screen) answers.
  static std::vector<int> rowCounts(ui::TableViewDataSource& screen, ui::TableView& table) {
    std::vector<int> rows;
    for (int section = 0; section < screen.numberOfSections(table); ++section)
      rows.push_back(table.numberOfRows(section));
    return rows;
  }

  // The texts of the labels anywhere under the view, in drawing order.
  static std::vector<std::string> labelTexts(ui::View& view) {
    std::vector<std::string> texts;
    collectOlderTutorialTexts(view, texts);
    return texts;
  }
  static bool showsText(ui::View& view, const std::string& text) {
    for (const std::string& shown : labelTexts(view))
      if (shown == text) return true;
    return false;
  }
  // The first label under the view with the tag.
  static ui::Label* taggedLabel(ui::View& view, int tag) {
    for (const auto& subview : view.subviews()) {
      if (auto* label = dynamic_cast<ui::Label*>(subview.get()); label && label->tag() == tag) return label;
      if (ui::Label* found = taggedLabel(*subview, tag)) return found;
    }
    return nullptr;
  }
  template <typename Kind>
  static Kind* firstOf(ui::View& view) {
    for (const auto& subview : view.subviews()) {
      if (auto* found = dynamic_cast<Kind*>(subview.get())) return found;
      if (Kind* found = firstOf<Kind>(*subview)) return found;
    }
    return nullptr;
  }

 private:
  static void collectOlderTutorialTexts(ui::View& view, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty()) texts.push_back(label->text());
    for (const auto& subview : view.subviews()) collectOlderTutorialTexts(*subview, texts);
  }

  ui::NavigationController* m_navigation = nullptr;
};
