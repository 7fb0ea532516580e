// The phone's save-and-share screen: leaving it, its status line and its settings button.
#include "Retouch/Sources/Export/NewExportViewController.h"

#include <algorithm>

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextLayout.h"

namespace {

// The text's height in the label's font, wrapped at the width, in as many lines as it needs.
double newExportTextHeight(const ui::Label& label, double width) {
  // Zero lines means no limit, so the measured height grows with every wrapped line.
  ui::TextStyle style;
  style.font = label.font();
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  return ui::TextLayout(ui::AttributedText{label.text(), {}, 0}, style, width).size().height;
}

// Measures on a single line, limited to the given width, and returns the text's laid-out width.
double newExportTextWidth(const std::string& text, const ui::Font& font, double width) {
  ui::TextStyle style;
  style.font = font;
  style.numberOfLines = 1;
  return ui::TextLayout(ui::AttributedText{text, {}, 0}, style, width).size().width;
}

}  // namespace

// The name is not used. The whole layout is built here, at creation, for the size `loadView` gives
// the view.
NewExportViewController::NewExportViewController(const std::string& /*name*/, const std::string& notificationName,
                                                 NewExportViewControllerDelegate& delegate)
    : ExportScreenBase(notificationName, delegate) {
  createContent();
}

// The device's screen in portrait, the only orientation the screen is shown in.
void NewExportViewController::loadView() {
  // Taking the smaller side as width and the larger as height gives portrait however the device
  // reports it: 667 and 375 give a view 375 wide and 667 tall.
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  setView(std::make_unique<ui::View>(ui::Rect{0, 0, std::min(profile.screenWidth, profile.screenHeight),
                                              std::max(profile.screenWidth, profile.screenHeight)}));
}

// The bars are 47 points tall on 5.5-inch displays and 44 everywhere else.
double NewExportViewController::barHeight() const { return SysInfo::is5_5InchDisplay() ? 47 : 44; }

// The allowed orientations are reset before the pop. The selector is sent even without a
// navigation controller, but the pop happens only when there is one.
void NewExportViewController::onActionBack() {
  ui::NavigationController* navigation = navigationController();
  sendOrientationSelector(navigation, KSetSupportedVCOrientationAll);
  if (navigation != nullptr) navigation->popViewController(true);
}

// The window manager pops the screen without its back button: the orientations it allows come
// back all the same.
void NewExportViewController::exportScreenWillBeLeftForOpening() {
  sendOrientationSelector(navigationController(), KSetSupportedVCOrientationAll);
}

// Both status labels get the same frame: the left half of the width, a spacing above the bottom
// bar, each keeping its own height. They are then centred by `setStatusTextsCentred`.
void NewExportViewController::setLabelsSizeFormatText() {
  const ui::Size size = view().frame().size;
  const double s = ExportLook::spacing(), bar = barHeight();
  for (CustomLabel* label : {m_labelTextFormat, m_labelTextSize}) {
    const double height = label->frame().size.height;
    // The half width is an integer division: a width of 375 gives 187.
    label->setFrame({0, size.height - s - bar - height, static_cast<double>(static_cast<int>(size.width) / 2), height});
  }
  setStatusTextsCentred(size.width);
}

// Puts the title on the left and the arrow to its right by shifting each with edge insets measured
// from the title's width and the arrow image's width.
void NewExportViewController::setSettingsBtnControlsOffset() {
  const ExportLook look = ExportLook::current();
  const bool fiveAndHalf = SysInfo::is5_5InchDisplay();
  ui::Button& button = *m_btnSaveOptions;
  const double titleWidth =
      newExportTextWidth(button.titleForState(ui::kControlStateNormal), look.titleFont(14), button.frame().size.width);
  const ui::ImagePtr arrow = button.imageForState(ui::kControlStateNormal);
  // Without an arrow image the arrow counts as 0 wide, so the title is not shifted left.
  const double arrowWidth = arrow ? arrow->size().width : 0;
  // The negative right inset moves the arrow right past the title: a 60-point title gives −138.
  // The top inset is 0 on 5.5-inch displays and 2 elsewhere.
  button.setImageEdgeInsets({fiveAndHalf ? 0.0 : 2.0, 0, 0, -(2 * titleWidth + 18)});
  // The title sits 2 points down on 5.5-inch displays and 3 elsewhere, one point less for Cyrillic
  // text, and moves left by twice the arrow's width.
  button.setTitleEdgeInsets({(fiveAndHalf ? 2.0 : 3.0) - (look.cyrillic() ? 1 : 0), -2 * arrowWidth, 0, 0});
}

int NewExportViewController::sizeLabel(ui::Label& label, const ui::Rect& rect, int maxFontSize) {
  label.setFrame(rect);
  const std::string name = label.font().fontName();
  int size = maxFontSize;
  // The font is set before each test, so the label always ends in the size returned. With a
  // largest size of 6 or less, that size is set and returned without measuring.
  for (;;) {
    label.setFont(ExportLook::font(name, size));
    // Example: for a largest size of 14 in a 14-point-tall rectangle, the loop stops at the first
    // size whose text fits on one line.
    if (size <= KSmallestTitleFontSize || newExportTextHeight(label, rect.size.width) <= rect.size.height) break;
    --size;
  }
  return size;
}
