// The top toolbar's tablet layout: Home, a hidden Undo/Redo pair, Compare, Help and a group of
// Original, Changes and Export, with the switches between its two halves.
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "platform/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <glib.h>

#include <memory>

namespace {

// Titles on the tablet bar are 11 points, and every width calculation below measures at that same
// size, so the measured widths match the drawn titles.
constexpr double kTabletBarFontSize = 11;
// Each button in the right-hand group gets a separator this wide at its left edge.
constexpr double kTabletBarSeparatorWidth = 0.5;
const ui::Color kTabletBarSeparatorColour = ui::Color::black().withAlpha(0.15);
const ui::Color kTabletBarHighlightedTitle = ui::Color::rgb(128, 128, 128);

ui::Font tabletBarFont() {
  // Falls back to the system font at the same size when Roboto-Light cannot be loaded, so
  // measuring always has a font to use.
  return ui::Font::fontWithName("Roboto-Light", kTabletBarFontSize).value_or(ui::Font::systemFont(kTabletBarFontSize));
}

std::string tabletBarText(const char* key) { return platform::Bundle::mainBundle().localizedString(key); }

// Measures text by asking a throwaway label for its fitting size with no size limit; only the
// width is used.
double tabletBarTextWidth(const std::string& text, const ui::Font& font) {
  ui::Label label;
  label.setFont(font);
  label.setText(text);
  return label.sizeThatFits({}).width;
}

double tabletBarImageWidth(const char* name) {
  const ui::ImagePtr image = ui::Image::imageNamed(name);
  // A missing image counts as zero width, so the layout still works out without it.
  return image ? image->size().width : 0;
}

// White titles, grey while pressed, centred vertically.
void styleTabletBarButton(ui::Button& button, const std::string& title, const char* image, const char* activeImage) {
  button.setTitle(title, ui::kControlStateNormal);
  button.titleLabel().setFont(tabletBarFont());
  button.setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button.setTitleColor(kTabletBarHighlightedTitle, ui::kControlStateHighlighted);
  // The active image shows while the button is held, and the grey title colour set above shows at
  // the same time.
  button.setImage(ui::Image::imageNamed(image), ui::kControlStateNormal);
  button.setImage(ui::Image::imageNamed(activeImage), ui::kControlStateHighlighted);
  button.setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
}

}  // namespace

int TopToolBarView::calculateBtnSizeForiPadWithFontSize(double fontSize) const {
  // Picks the longest of the three group titles by UTF-8 character count, not by measured width.
  // Because the comparison is strict, the earlier key wins a tie. That title is then measured, and
  // the export_active image width and 20 points of padding are added to it.
  std::string longest;
  for (const char* key : {"Export", "Changes", "Original"}) {
    const std::string text = tabletBarText(key);
    if (g_utf8_strlen(text.c_str(), -1) > g_utf8_strlen(longest.c_str(), -1)) longest = text;
  }
  // The sum is truncated to int. For example, a 60.7-point title and a 24-point image give 104.
  return static_cast<int>(tabletBarTextWidth(longest, tabletBarFont().withSize(fontSize)) + tabletBarImageWidth("export_active") + 20);
}

int TopToolBarView::calculateRightBtnSizeForiPadWithFontSize(double fontSize, double imageWidth, const std::string& text) const {
  // Text width plus image width plus 30 points, truncated. For example, a 40.5-point title and a
  // 20-point image give 90.
  return static_cast<int>(tabletBarTextWidth(text, tabletBarFont().withSize(fontSize)) + imageWidth + 30);
}

void TopToolBarView::createiPadTopToolBarWithFrame(const ui::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  const ui::Font font = tabletBarFont();
  // Undo and Redo share this one width, so the pair stays symmetric about the centre line.
  const int pairWidth = calculateBtnSizeForiPadWithFontSize(kTabletBarFontSize);
  // A release mask of 0 means buttons wired this way report only presses.
  const auto pressOnly = [this](ui::Control& button, unsigned events) { wireButton(button, events, 0); };
  // Lifting inside or outside both count as a release, so a held button always reports being let
  // go, even after the finger slides off it.
  const unsigned lifted = ui::kControlEventTouchUpInside | ui::kControlEventTouchUpOutside;

  {
    const double imageWidth = tabletBarImageWidth("home_normal");
    // The width is measured on the raw "Home" text, the same text the button shows.
    const int homeWidth = calculateRightBtnSizeForiPadWithFontSize(kTabletBarFontSize, imageWidth, "Home");
    auto home = std::make_unique<ui::Button>(ui::Rect{0, 0, double(homeWidth), height});
    home->setTag(kHomeTag);
    styleTabletBarButton(*home, "Home", "home_normal", "home_active");
    home->setTitleEdgeInsets({0, 14, 0, 0});
    home->setImageEdgeInsets({0, 2, 0, 0});
    home->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    // Shifts the left-aligned content right by half the slack. homeWidth is about text + image +
    // 30, so this inset comes to about (30 − 16) / 2 = 7 points, less what truncation drops.
    home->setContentEdgeInsets({0, (homeWidth - (tabletBarTextWidth("Home", font) + imageWidth + 16)) / 2, 0, 0});
    // Keeps Home pinned to the left edge when the bar widens.
    home->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    pressOnly(*home, ui::kControlEventTouchDown);
    addSubview(std::move(home));
  }

  for (const bool undo : {true, false}) {
    const std::string title = tabletBarText(undo ? "Undo" : "Redo");
    // Undo ends at the centre line and Redo starts there. With width 1024 and pairWidth 100, Undo
    // spans 412 to 512 and Redo spans 512 to 612.
    auto button = std::make_unique<CustomButton>(ui::Rect{undo ? width / 2 - pairWidth : width / 2, 0, double(pairWidth), height}, title,
                                                 undo ? "undo_normal" : "redo_normal", undo ? "undo_active" : "redo_active");
    button->setTag(undo ? kUndoTag : kRedoTag);
    styleTabletBarButton(*button, title, undo ? "undo_normal" : "redo_normal", undo ? "undo_active" : "redo_active");
    // Both start disabled and hidden. hideHistoryAndExportBtns reveals them, and setUndoEnabled
    // and setRedoEnabled turn them on.
    button->setEnabled(false);
    button->setHidden(true);
    const double titleWidth = tabletBarTextWidth(title, font), imageWidth = tabletBarImageWidth(undo ? "undo_normal" : "redo_normal");
    if (undo) {
      button->setTitleEdgeInsets({0, 10, 0, 0});
    } else {
      // The image to the right of the title.
      button->setTitleEdgeInsets({0, -imageWidth, 0, imageWidth});
      // The title moves left by the image's width, and the image moves right by the title's width
      // plus a 10-point gap, which swaps their usual order.
      button->setImageEdgeInsets({0, titleWidth + 10, 0, -(titleWidth + 10)});
    }
    // Centres the title, the image and the 10-point gap between them within pairWidth.
    button->setContentEdgeInsets({0, (pairWidth - (titleWidth + imageWidth + 10)) / 2, 0, 0});
    pressOnly(*button, ui::kControlEventTouchUpInside);
    addSubview(std::move(button));
  }

  double compareHeight = height;
  {
    const double imageWidth = tabletBarImageWidth("original_normal");
    const int compareWidth = calculateRightBtnSizeForiPadWithFontSize(kTabletBarFontSize, imageWidth, "Compare");
    // Sits flush with the bar's right edge. The frame is 15 points wider than computed and starts
    // 15 points further left.
    auto compare = std::make_unique<ui::Button>(ui::Rect{width - compareWidth - 15, 0, double(compareWidth + 15), height});
    compare->setTag(kCompareTag);
    styleTabletBarButton(*compare, "Compare", "original_normal", "original_active");
    // Compare and Help start hidden because they belong to the half that hideHistoryAndExportBtns
    // shows.
    compare->setHidden(true);
    compare->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
    compare->setTitleEdgeInsets({0, 15, 0, 0});
    compare->setImageEdgeInsets({0, 0, 0, 15});
    wireButton(*compare, ui::kControlEventTouchDown, lifted);
    // The height is read back from Compare's frame before the unique_ptr is moved into the bar;
    // Help uses it below.
    compareHeight = compare->frame().size.height;
    addSubview(std::move(compare));
  }
  {
    const double imageWidth = tabletBarImageWidth("help_normal");
    const int helpWidth = calculateRightBtnSizeForiPadWithFontSize(kTabletBarFontSize, imageWidth, "Help") + 10;
    // Help sits at x 0, the same place as Home, so the two halves swap at that spot.
    auto help = std::make_unique<ui::Button>(ui::Rect{0, 0, double(helpWidth), compareHeight});
    help->setTag(kHelpTag);
    styleTabletBarButton(*help, "Help", "help_normal", "help_active");
    help->setHidden(true);
    help->setEnabled(false);
    help->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    help->setContentEdgeInsets({0, (helpWidth - (tabletBarTextWidth("Help", font) + imageWidth + 20)) / 2, 0, 0});
    wireButton(*help, ui::kControlEventTouchDown, lifted);
    addSubview(std::move(help));
  }

  struct GroupButton {
    int tag;
    const char* key;
    const char* image;
    const char* activeImage;
    bool enabled;
  };
  // The group holds Original, Changes and Export together, so one view can fade and hide them as a
  // unit.
  auto group = std::make_unique<ui::View>();
  group->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  double x = 0;
  // Original and Changes start disabled until handleFirstApplyPressed runs; Export can be used at
  // once.
  for (const GroupButton& spec : {GroupButton{kOriginalTag, "Original", "original_normal", "original_active", false},
                                  GroupButton{kChangesTag, "Changes", "history_normal", "history_active", false},
                                  GroupButton{kExportTag, "Export", "export_normal", "export_active", true}}) {
    const std::string title = tabletBarText(spec.key);
    const int buttonWidth = calculateRightBtnSizeForiPadWithFontSize(kTabletBarFontSize, tabletBarImageWidth(spec.image), title);
    auto button = std::make_unique<CustomButton>(ui::Rect{x, 0, double(buttonWidth), height}, title, spec.image, spec.activeImage);
    button->setTag(spec.tag);
    styleTabletBarButton(*button, title, spec.image, spec.activeImage);
    button->setEnabled(spec.enabled);
    button->setTitleEdgeInsets({0, 15, 0, 0});
    button->setImageEdgeInsets({0, 0, 0, 15});
    wireButton(*button, ui::kControlEventTouchDown, lifted);
    // Each separator starts at the same x as its button and is added after it, so it draws over
    // the button's left edge.
    auto separator = std::make_unique<ui::View>(ui::Rect{x, 0, kTabletBarSeparatorWidth, height});
    separator->setBackgroundColor(kTabletBarSeparatorColour);
    group->addSubview(std::move(button));
    group->addSubview(std::move(separator));
    // x accumulates the widths, so the buttons sit edge to edge and x ends up as the group's total
    // width.
    x += buttonWidth;
  }
  // The frame is placed so the group's right edge meets the bar's right edge, and the flexible
  // left margin keeps it there on resize.
  group->setFrame({width - x, 0, x, height});
  // Keeps a non-owning pointer to the group, which the bar now owns; the half switches and
  // resetButtonsActiveState reach the group's buttons through it.
  m_rightControlsContentView = addSubview(std::move(group));
}

void TopToolBarView::setAlphaForTag(int tag, double alpha) {
  // A tag that matches no view is skipped.
  if (ui::View* view = viewWithTag(tag)) view->setAlpha(alpha);
}

void TopToolBarView::setHiddenForTag(int tag, bool hidden) {
  if (ui::View* view = viewWithTag(tag)) view->setHidden(hidden);
}

void TopToolBarView::hideHistoryAndExportBtns() {
  // The extension build has no tablet halves, so nothing changes there.
  if (isExtensionBuild()) return;
  // These four are unhidden before animating so that their fade to alpha 1 can be seen.
  for (const int tag : {kCompareTag, kHelpTag, kUndoTag, kRedoTag}) setHiddenForTag(tag, false);
  // Taken before animating so the completion can tell whether the toolbar still exists when the
  // animation ends.
  const std::weak_ptr<const void> alive = lifetime();
  ui::View::animate(
      kHalfSwitchDuration,
      [this] {
        if (m_rightControlsContentView != nullptr) m_rightControlsContentView->setAlpha(0);
        for (const int tag : {kHelpTag, kCompareTag, kUndoTag, kRedoTag}) setAlphaForTag(tag, 1);
        setAlphaForTag(kHomeTag, 0);
      },
      raiseInterfaceAnimationCounter([this, alive](bool) {
        // The group is hidden only once it has faded out, and only if the toolbar is still alive.
        // Home is left at alpha 0 rather than hidden.
        if (!alive.expired() && m_rightControlsContentView != nullptr) m_rightControlsContentView->setHidden(true);
      }));
}

void TopToolBarView::showHistoryAndExportBtns() {
  if (isExtensionBuild()) return;
  // The group and Home are unhidden first so that their fade-in can be seen.
  if (m_rightControlsContentView != nullptr) m_rightControlsContentView->setHidden(false);
  setHiddenForTag(kHomeTag, false);
  const std::weak_ptr<const void> alive = lifetime();
  ui::View::animate(
      kHalfSwitchDuration,
      [this] {
        if (m_rightControlsContentView != nullptr) m_rightControlsContentView->setAlpha(1);
        setAlphaForTag(kHomeTag, 1);
        for (const int tag : {kCompareTag, kHelpTag, kUndoTag, kRedoTag}) setAlphaForTag(tag, 0);
      },
      raiseInterfaceAnimationCounter([this, alive](bool) {
        if (alive.expired()) return;
        // The four controls are hidden only after they have faded out, and only while the toolbar
        // still exists.
        for (const int tag : {kCompareTag, kHelpTag, kUndoTag, kRedoTag}) setHiddenForTag(tag, true);
      }));
}
