// The root menu's transient views under test: a look at what it holds, a tool menu that also
// records the brush-settings calls, and recording makers for the quick hint and the help overlay.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EditingRootMenuTest.h"
#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/Sources/UserInterface/HelpViewMaker.h"
#include "Retouch/Sources/UserInterface/QuickHintMaker.h"

// What the root menu holds of its transient views.
class EditingRootMenuTransientTestApi {
 public:
  explicit EditingRootMenuTransientTestApi(EditingRootMenu& rootMenu) : m_views(*rootMenu.m_transientViews) {}
  InfoPanel* infoPanel() const { return m_views.infoPanel.get(); }
  ui::View* dimmingLayer() const { return m_views.progressTransparentView.get(); }
  SettingsContainerView* settingsContainer() const { return m_views.settingsContainer.get(); }
  BrushSettingsViewIPad* brushSettingsCard() const { return m_views.brushSettingsPopup.get(); }
  LoupeToolMenu* loupe() const { return m_views.loupeMenu.get(); }
  LoupeToolMenuIPad* loupeIPad() const { return m_views.loupeMenuIPad.get(); }
  float loupeZoom() const { return m_views.currentLoupeZoom; }
  float loupeRadius() const { return m_views.currentLoupeRadius; }

 private:
  EditingRootMenuTransientViews& m_views;
};

namespace editing_root_menu_test {

// The recording menu, also telling the brush-settings calls.
class EditingRootMenuTransientTestMenu : public EditingRootMenuTestMenu {
 public:
  void setBrushSliderValue(float value, int parameter) override;
  void onBrushSetingsPanelAppear() override { EditingRootMenuToolLog::shared().add("onBrushSetingsPanelAppear"); }
  void onBrushSetingsPanelDisappear() override { EditingRootMenuToolLog::shared().add("onBrushSetingsPanelDisappear"); }
};

// A quick hint that records the texts it was given.
class EditingRootMenuTransientHint : public QuickHintView {
 public:
  EditingRootMenuTransientHint(const std::string& text, const ui::Rect& frame) : QuickHintView(frame), texts{text} {}
  void setNewTitle(const std::string& text) override { texts.push_back(text); }
  bool isTapped() const override { return tapped; }
  void setDelegate(QuickHintDelegate* hintDelegate) override { delegate = hintDelegate; }

  std::vector<std::string> texts;
  bool tapped = false;
  QuickHintDelegate* delegate = nullptr;
};

// Makes recording hints and plain help overlays, installed for its lifetime; keeps what it made.
class EditingRootMenuTransientMakers : public QuickHintMaker, public HelpViewMaker {
 public:
  EditingRootMenuTransientMakers() {
    QuickHintMaker::install(this);
    HelpViewMaker::install(this);
  }
  ~EditingRootMenuTransientMakers() override {
    QuickHintMaker::install(nullptr);
    HelpViewMaker::install(nullptr);
  }
  std::unique_ptr<QuickHintView> makeQuickHint(const std::string& text, const ui::Size& rootViewSize,
                                               const ui::Rect& frame) override;
  std::unique_ptr<ui::View> makeHelpView(const std::string& text, ui::View& rootView) override;

  // Each hint made, alive or not: check with its lifetime.
  std::vector<EditingRootMenuHeldView<EditingRootMenuTransientHint>> hints;
  std::vector<ui::Size> hintRootSizes;
  std::vector<std::string> helpTexts;
  EditingRootMenuHeldView<ui::View> help;
};

// The root menu over the real engine, its tools' menus recording, with the recording makers.
class EditingRootMenuTransientTest : public EditingRootMenuTest {
 protected:
  void SetUp() override;
  // The tool menu's calls so far among those named.
  std::vector<std::string> toolCalls(const std::vector<std::string>& names);

  EditingRootMenuTransientTestApi transient{rootMenu};
  EditingRootMenuTransientMakers makers;
};

}  // namespace editing_root_menu_test
