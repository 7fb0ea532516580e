// The fixture of the root menu's transient views.
#include "EditingRootMenuTransientTest.h"

#include <algorithm>

#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

namespace editing_root_menu_test {

namespace {

// A bridge over the menu that records brush-settings calls as well as the base menu's calls.
class EditingRootMenuTransientTestBridge : public MenuBridge<EditingRootMenuTransientTestMenu> {
 public:
  explicit EditingRootMenuTransientTestBridge(MenuRegistration registration) : MenuBridge(std::move(registration)) {}
};

// The removal's and the clone stamp's bridges over the menu that also records the brush settings.
class EditingRootMenuTransientTestFactory : public IMenuFactory {
 public:
  // Only the removal and the clone stamp get recording bridges; every other menu is a plain
  // SimpleUIMenu.
  PhotoEditorToolMenu* create(EActiveMenu menu) override {
    switch (menu) {
      case KMenuRemoval:
        return new EditingRootMenuTransientTestBridge({3, 2, "Remove", 3, false});
      case KMenuCloneStamp:
        return new EditingRootMenuTransientTestBridge({4, 2, "Clone Stamp", 1, false});
      default:
        return new SimpleUIMenu();
    }
  }
};

}  // namespace

void EditingRootMenuTransientTestMenu::setBrushSliderValue(float value, int parameter) {
  // The value is cut to an int, so 40.7 for parameter 0 logs "setBrushSliderValue 40 0".
  EditingRootMenuToolLog::shared().add("setBrushSliderValue " + std::to_string(static_cast<int>(value)) + " " +
                                       std::to_string(parameter));
}

std::unique_ptr<QuickHintView> EditingRootMenuTransientMakers::makeQuickHint(const std::string& text,
                                                                            const ui::Size& rootViewSize,
                                                                            const ui::Rect& frame) {
  // The hint starts with its first text, and later titles are appended by setNewTitle.
  auto hint = std::make_unique<EditingRootMenuTransientHint>(text, frame);
  // Keeps only a held reference while ownership goes to the caller, so the entry reads null once
  // the hint is gone.
  hints.emplace_back(hint.get());
  // Pushed in step with hints, so both vectors share an index.
  hintRootSizes.push_back(rootViewSize);
  return hint;
}

std::unique_ptr<ui::View> EditingRootMenuTransientMakers::makeHelpView(const std::string& text, ui::View& rootView) {
  helpTexts.push_back(text);
  // The overlay covers the whole root view from its origin.
  auto view = std::make_unique<ui::View>(ui::Rect(ui::Point(0, 0), rootView.frame().size));
  // Only the latest help overlay is held.
  help = EditingRootMenuHeldView<ui::View>(view.get());
  return view;
}

void EditingRootMenuTransientTest::SetUp() {
  // The base setup runs first; then the test factory is installed, so tools chosen in the test use
  // the bridges above.
  EditingRootMenuTest::SetUp();
  // The fixture puts back the program's factory when the test ends.
  MenuFactoryManager::installMenuFactoryMaker([] { return std::make_unique<EditingRootMenuTransientTestFactory>(); });
}

std::vector<std::string> EditingRootMenuTransientTest::toolCalls(const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& call : EditingRootMenuToolLog::shared().take()) {
    // The name is the text before the first space; a call without a space counts as a name whole,
    // so "setBrushSliderValue 40 0" gives "setBrushSliderValue".
    const std::string name = call.substr(0, call.find(' '));
    // Matching calls are kept in the order they were logged.
    if (std::find(names.begin(), names.end(), name) != names.end()) kept.push_back(call);
  }
  return kept;
}

}  // namespace editing_root_menu_test
