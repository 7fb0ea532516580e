// The removal panels' shared row, buttons, Go and switches.
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenu.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/Controls/SettingsContainerPulse.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenuDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/IRootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"
#include "platform/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

namespace {

// Every row button's normal title uses this translucent colour (alpha 0.42); its highlighted title
// uses the opaque colour below.
const ui::Color kRemovalTitleColor = ui::Color::rgb(196, 203, 222, 0.42);
const ui::Color kRemovalActiveTitleColor = ui::Color::rgb(0, 199, 140);
constexpr const char* kRemovalGoFont = "Roboto-Light";
constexpr double kRemovalGoFontSize = 14;

// Falls back to the system font of the same size when the current language look's font cannot be
// loaded.
ui::Font removalTitleFont(int size) {
  const std::optional<ui::Font> font = ui::Font::fontWithName(LanguageLook::current().fontName(), size);
  return font ? *font : ui::Font::systemFont(size);
}

}  // namespace

// The parent view owns Go and the view tree may outlive the panel: Go must not stay behind with
// the panel as its target.
CustomRemovalWorkMenu::~CustomRemovalWorkMenu() { hideGoBtn(); }

// The back button always comes first, with a single-space title, the down-arrow icons and tag 122.
// Only the removal tool adds the mode's tools after it. Other tool types, or a mode outside 0 to
// 2, get the back button alone. Objects mode gives five items: back, Brush 100, Lasso 101, Eraser
// 102 and Settings 106.
PanelItems CustomRemovalWorkMenu::getStructForWorkPanel() {
  PanelItems items{{" "}, {"menu_down_arrow_normal"}, {"menu_down_arrow_active"}, {KBackTag}};
  // Each entry's icons are its base image name plus a suffix; for example, "brush_quick" gives
  // "brush_quick_normal" and "brush_quick_active".
  auto add = [&items](const char* title, const std::string& image, int tag) {
    items.titles.emplace_back(title);
    items.icons.push_back(image + "_normal");
    items.activeIcons.push_back(image + "_active");
    items.tags.push_back(tag);
  };
  if (m_toolType != KToolRemoval) return items;
  switch (m_parameterID) {
    case KModeObjects:
      add("Brush", "brush_quick", 100);
      add("Lasso", "lasso_quick", KLassoTag);
      add("Eraser", "eraser_quick", KEraserTag);
      add("Settings", "menu_settings_quick", KSettingsTag);
      break;
    case KModeLines:
      add("Line Remover", "mark_line_quick", 112);
      add("Segment Remover", "mark_segment_quick", 111);
      add("Settings", "menu_settings_quick", KSettingsTag);
      break;
    case KModeSpots:
      add("Quick Brush", "brush_quick", 100);
      add("Blemish Remover", "spots_quick", 120);
      add("Settings", "menu_settings_quick", KSettingsTag);
      break;
    default:
      break;
  }
  return items;
}

std::unique_ptr<ui::View> CustomRemovalWorkMenu::createWorkPanelWithFrame(const ui::Rect& frame, const std::string&) {
  return createRowWithFrame(frame);
}

std::unique_ptr<ui::View> CustomRemovalWorkMenu::createRowWithFrame(const ui::Rect& frame) {
  auto row = std::make_unique<ui::ScrollView>(frame);
  // The tag is how forEachRowButton finds this row later inside the root menu's work panel.
  row->setTag(KButtonRowTag);
  PanelItems items = getStructForWorkPanel();
  const LanguageLook look = LanguageLook::current();
  // The back button's single space stays as it is; the others are localised.
  for (size_t i = 1; i < items.size(); ++i)
    items.titles[i] = look.titleCase(platform::Bundle::mainBundle().localizedString(items.titles[i]));
  // The list and the count are reset before refilling, so a rebuilt row keeps none of the previous
  // row's pointers.
  m_workPanelBtnsArray.clear();
  m_btnsCount = 0;
  // The subclass chooses the button width, the gap and the starting x for this item count.
  const RowLayout layout = rowLayoutForWidth(frame.size.width, items.size());
  const int maxFontSize = ToolsMenu::maxTitleFontSize();
  // All titles share one font, sized by getFontSizeForStrings. The box it is given is two points
  // narrower than a button and one point taller than the maximum title size.
  const ui::Font font = removalTitleFont(ToolsMenu::getFontSizeForStrings(
      items.titles, {layout.buttonWidth - 2, static_cast<double>(maxFontSize + 1)}, maxFontSize));
  double x = layout.firstX;
  for (size_t i = 0; i < items.size(); ++i) {
    std::unique_ptr<CustomTitleIconButton> made =
        makeRowButton(items, i, {x, 0, layout.buttonWidth, frame.size.height}, font);
    // The row takes ownership of the button; m_workPanelBtnsArray keeps only the raw pointer.
    auto* button = static_cast<CustomTitleIconButton*>(row->addSubview(std::move(made)));
    m_workPanelBtnsArray.push_back(button);
    ++m_btnsCount;
    // The hook runs after the button is in the row, so the button's superview is already set when
    // the hook converts its frame.
    onRowButtonAdded(*button);
    x += layout.buttonWidth + layout.spacing;
    // Truncation happens at each step. For example, with first x 10, width 63.5 and gap 0, the
    // positions are 10, 73 and 136.
    if (truncatesPositions()) x = std::trunc(x);
  }
  return row;
}

std::unique_ptr<CustomTitleIconButton> CustomRemovalWorkMenu::makeRowButton(const PanelItems& items, size_t index,
                                                                            const ui::Rect& frame,
                                                                            const ui::Font& font) {
  const int tag = items.tags[index];
  std::unique_ptr<CustomTitleIconButton> button;
  // The back button is built with an empty title, fires on touch-down and gets no title offset;
  // tool buttons fire on touch-up inside. The cast picks the base's member-function type for
  // connect.
  if (tag == KBackTag) {
    button = createButtonWithFrame(frame, items.icons[index], items.activeIcons[index], "", 0);
    button->setAlpha(1);
    connect(*button, ui::kControlEventTouchDown,
            static_cast<void (CustomWorkMenu::*)(ui::Control&)>(&CustomRemovalWorkMenu::onBackButtonPressed));
  } else {
    button = std::make_unique<CustomTitleIconButton>(frame, items.titles[index], items.icons[index],
                                                     items.activeIcons[index]);
    connect(*button, ui::kControlEventTouchUpInside, &CustomWorkMenu::onWorkPanelBtnPressed);
    button->setTitleOffset(KTitleOffset);
  }
  button->setFrame(frame);
  button->titleLabel().setFont(font);
  button->titleLabel().setNumberOfLines(1);
  button->setTitleColor(kRemovalTitleColor, ui::kControlStateNormal);
  button->setTitleColor(kRemovalActiveTitleColor, ui::kControlStateHighlighted);
  button->setTitleColorForBtnNormalState(kRemovalTitleColor, kRemovalActiveTitleColor);
  // The highlighted image is the entry's active icon.
  button->setImage(ui::Image::imageNamed(items.activeIcons[index]), ui::kControlStateHighlighted);
  button->setTag(tag);
  // Index 1, the mode's first tool, starts active; the back button at index 0 does not.
  if (index == 1) button->setButtonState(CustomButton::kStateActive);
  // The Eraser always starts disabled; the Go and selection handlers enable it once a selection
  // exists.
  if (tag == KEraserTag) button->setEnabled(false);
  return button;
}

// The base handles the press first, then the thickness panel closes. Lasso disables Settings,
// while any other button, Settings included, enables it. The button's icon pulses and the delegate
// hears of the press last.
void CustomRemovalWorkMenu::onWorkPanelBtnPressed(ui::Control& sender) {
  CustomWorkMenu::onWorkPanelBtnPressed(sender);
  closeAdditionalPanel();
  if (sender.tag() == KLassoTag)
    disableSettingsBtn();
  else
    enableSettingsBtn();
  // Only senders that are buttons pulse.
  if (auto* button = dynamic_cast<ui::Button*>(&sender)) playPressAnimation(*button);
  if (m_delegate) m_delegate->onWorkPanelButtonPressed(sender);
}

// The base hears of any sender, but the rest runs only for the back button. It goes active and
// fades out while sliding to the subclass's x over 0.2 seconds. Go is then dismissed the
// subclass's way, and the delegate is told.
void CustomRemovalWorkMenu::onBackButtonPressed(ui::Control& sender) {
  CustomWorkMenu::onWorkPanelBtnPressed(sender);
  if (sender.tag() != KBackTag) return;
  if (auto* button = dynamic_cast<CustomButton*>(&sender)) button->setButtonState(CustomButton::kStateActive);
  ui::View* back = &sender;
  // The frame is read before animating so the slide keeps the button's y position and size.
  const ui::Rect frame = sender.frame();
  const double slideX = backButtonSlideX(frame);
  ui::View::animate(KBackButtonSlideDuration, [back, frame, slideX] {
    back->setAlpha(0);
    back->setFrame({slideX, frame.origin.y, frame.size.width, frame.size.height});
  });
  dismissGoBtn();
  if (m_delegate) m_delegate->onWorkPanelButtonPressed(sender);
}

void CustomRemovalWorkMenu::onFirstTitleBtnPressed(ui::Control& sender) {
  // Go may be the sender: taken out here, it is destroyed only once the menu has heard of it.
  std::unique_ptr<ui::View> takenGo;
  // Only in Objects mode does Go's press get subclass handling and disable the Eraser; in other
  // modes only the delegate hears it.
  if (m_parameterID == KModeObjects) {
    takenGo = goPressedInObjectsMode(sender);
    disableEraserBtn();
  }
  if (m_delegate) m_delegate->onFirstTitleButtonPressed(sender);
}

void CustomRemovalWorkMenu::playPressAnimation(ui::Button& button) { playSettingsClosePulse(button.imageView()); }

// While a stroke is drawn, the work panel ignores touches and Go is removed;
// handleFinishDrawAction turns touches back on.
void CustomRemovalWorkMenu::handleStartDrawAction() {
  if (ui::View* panel = RootMenu::rootMenu().getWorkPanel()) panel->setUserInteractionEnabled(false);
  hideGoBtn();
}

void CustomRemovalWorkMenu::handleFinishDrawAction() {
  if (ui::View* panel = RootMenu::rootMenu().getWorkPanel()) panel->setUserInteractionEnabled(true);
  // Touches come back in every mode. Go and the Eraser are decided only in Objects mode outside
  // quick mode; with no tool menu, the code goes ahead as if not in quick mode.
  if (m_parameterID != KModeObjects || (m_toolMenu && m_toolMenu->isQuickMode())) return;
  if (checkActiveSelection()) {
    showGoBtn();
    enableEraserBtn();
  } else {
    hideGoBtn();
    // Disabling affects only an Eraser in the active-with-settings state; an Eraser in any other
    // state stays enabled.
    disableEraserBtn();
  }
}

// A tap closes the thickness panel first. Unlike the end of a stroke, a tap with no selection
// hides Go but leaves the Eraser as it is.
void CustomRemovalWorkMenu::handleTapAction() {
  closeAdditionalPanel();
  if (m_parameterID != KModeObjects) return;
  if (checkActiveSelection()) {
    showGoBtn();
    enableEraserBtn();
  } else {
    hideGoBtn();
  }
}

void CustomRemovalWorkMenu::hideAdditionalUIItems() { hideGoBtn(); }

void CustomRemovalWorkMenu::handleMainMenuPanelBecomeVisible() {
  // Go comes back only in Objects mode while a selection exists.
  if (m_parameterID == KModeObjects && checkActiveSelection()) showGoBtn();
}

// Opening the brush settings removes Go; handleOnBrushStgsDissapear brings it back under the same
// rule as the main panel.
void CustomRemovalWorkMenu::handleOnBrushStgsBecomeVisible() { hideGoBtn(); }

void CustomRemovalWorkMenu::handleOnBrushStgsDissapear() {
  if (m_parameterID == KModeObjects && checkActiveSelection()) showGoBtn();
}

// Having no delegate counts as having no selection.
bool CustomRemovalWorkMenu::checkActiveSelection() { return m_delegate != nullptr && m_delegate->getHasSelection(); }

// m_goBtn can dangle once the parent view destroys Go. The weak lifetime token is checked first,
// so a destroyed Go reads as null.
CustomButton* CustomRemovalWorkMenu::goButton() const { return m_goBtnLifetime.expired() ? nullptr : m_goBtn; }

// Builds nothing and returns null when the root menu has no parent view. Go is made hidden, tagged
// and wired to the base's first-title handler. The parent view takes ownership; the panel keeps a
// raw pointer and the lifetime token.
CustomButton* CustomRemovalWorkMenu::createGoBtn(const ui::Rect& frame) {
  ui::View* parent = RootMenu::rootMenu().getParentView();
  if (parent == nullptr) return nullptr;
  std::unique_ptr<CustomButton> go = makeGoButton();
  go->setFrame(frame);
  go->setTitle("", ui::kControlStateNormal);
  go->setImage(ui::Image::imageNamed("go_quick_normal"), ui::kControlStateNormal);
  go->setImage(ui::Image::imageNamed("go_quick_active"), ui::kControlStateHighlighted);
  if (auto font = ui::Font::fontWithName(kRemovalGoFont, kRemovalGoFontSize)) go->titleLabel().setFont(*font);
  go->layer().setShadowColor(ui::Color::black());
  go->layer().setShadowOffset({1, 1});
  go->setTag(KGoButtonTag);
  go->setHidden(true);
  connect(*go, ui::kControlEventTouchUpInside, &CustomWorkMenu::onFirstTitleBtnPressed);
  m_goBtn = static_cast<CustomButton*>(parent->addSubview(std::move(go)));
  m_goBtnLifetime = m_goBtn->lifetime();
  return m_goBtn;
}

// Modes other than Objects never show Go. An existing Go simply fades in again. A new Go is first
// placed at the parent's bottom-right at its image size, then sized to fit, then moved a margin
// away from the right edge and above the bottom menu, starting transparent.
void CustomRemovalWorkMenu::showGoBtn() {
  if (m_parameterID != KModeObjects) return;
  CustomButton* go = goButton();
  if (go == nullptr) {
    RootMenu& root = RootMenu::rootMenu();
    const ui::Rect parent = root.getParentViewFrame();
    const ui::ImagePtr image = ui::Image::imageNamed("go_quick_normal");
    // A missing image gives a zero size.
    const ui::Size size = image ? image->size() : ui::Size();
    go = createGoBtn({parent.size.width - size.width, parent.size.height - size.height, size.width, size.height});
    if (go == nullptr) return;
    go->sizeToFit();
    auto* frames = dynamic_cast<IRootMenu*>(&root);
    // The bottom menu's top comes from IRootMenu when the root menu implements it. Otherwise it is
    // the parent height minus the current bottom panel height; for example, 768 - 127 = 641.
    const double bottomMenuTop = frames ? frames->getBottomMenuFrame().origin.y
                                        : parent.size.height - root.getCurrentBottomPanelHeight();
    const ui::Size fitted = go->frame().size;
    const double margin = goMargin();
    // For example, with parent width 1024, margin 10, fitted size 60 by 40 and bottom top 641, Go
    // lands at x 954, y 591.
    go->setFrame({parent.size.width - margin - fitted.width, bottomMenuTop - margin - fitted.height, fitted.width,
                  fitted.height});
    go->setAlpha(0);
    // The flexible left and top margins keep Go at the bottom-right as the parent view resizes.
    go->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);
  }
  go->setHidden(false);
  ui::View::animate(goFadeInDuration(), [go] { go->setAlpha(1); });
}

void CustomRemovalWorkMenu::hideGoBtn() { takeGoBtn(); }

// The fields are cleared before the null check, so a destroyed Go is forgotten too. hideGoBtn
// discards the returned view, which destroys it at once.
std::unique_ptr<ui::View> CustomRemovalWorkMenu::takeGoBtn() {
  CustomButton* go = goButton();
  m_goBtn = nullptr;
  m_goBtnLifetime.reset();
  if (go == nullptr) return nullptr;
  go->setHidden(true);
  return go->removeFromSuperview();
}

// The fade runs on a button the panel has already let go of: its end removes whatever is left.
void CustomRemovalWorkMenu::fadeOutGoBtn(double duration) {
  // removeTarget(this) runs first so a tap during the fade no longer reaches this panel. Go is
  // forgotten at once, so showGoBtn may make a new one meanwhile. The completion does nothing if
  // Go is already destroyed; otherwise it hides Go and drops the removed view.
  CustomButton* go = goButton();
  if (go == nullptr) return;
  go->removeTarget(this);
  m_goBtn = nullptr;
  m_goBtnLifetime.reset();
  std::weak_ptr<const void> alive = go->lifetime();
  ui::View::animate(
      duration, 0, 0, [go] { go->setAlpha(0); },
      [go, alive](bool) {
        if (alive.expired()) return;
        go->setHidden(true);
        go->removeFromSuperview();
      });
}

// Scans the live work panel's row, not m_workPanelBtnsArray; having no panel or no row does
// nothing. A visitor that answers false stops after the first match, which is why only the first
// Settings button is touched while every Eraser is visited.
void CustomRemovalWorkMenu::forEachRowButton(int tag, const std::function<bool(CustomTitleIconButton&)>& visit) {
  ui::View* panel = RootMenu::rootMenu().getWorkPanel();
  ui::View* row = panel ? panel->viewWithTag(KButtonRowTag) : nullptr;
  if (row == nullptr) return;
  for (const std::unique_ptr<ui::View>& subview : row->subviews()) {
    auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get());
    if (button != nullptr && button->tag() == tag && !visit(*button)) return;
  }
}

void CustomRemovalWorkMenu::enableEraserBtn() {
  forEachRowButton(KEraserTag, [](CustomTitleIconButton& button) {
    button.setEnabled(true);
    return true;
  });
}

void CustomRemovalWorkMenu::disableEraserBtn() {
  forEachRowButton(KEraserTag, [](CustomTitleIconButton& button) {
    if (button.getCurrentState() == CustomButton::kStateActiveWithSettings) {
      button.setEnabled(false);
      button.setButtonState(CustomButton::kStateNormal);
    }
    return true;
  });
}

void CustomRemovalWorkMenu::enableSettingsBtn() {
  forEachRowButton(KSettingsTag, [](CustomTitleIconButton& button) {
    button.setEnabled(true);
    return false;
  });
}

void CustomRemovalWorkMenu::disableSettingsBtn() {
  forEachRowButton(KSettingsTag, [](CustomTitleIconButton& button) {
    button.setEnabled(false);
    button.setButtonState(CustomButton::kStateNormal);
    return false;
  });
}
