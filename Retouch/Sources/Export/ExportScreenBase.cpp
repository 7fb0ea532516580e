// The save-and-share screens' shared behaviour: choices, panel, status texts and progress.
#include "Retouch/Sources/Export/ExportScreenBase.h"

#include <cmath>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Controls/WaitCancelButton.h"
#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

namespace {

const ui::Color kExportScreenSizeLabelGrey = ui::Color::rgb(128, 128, 128);
// A white wash at 20% used by the settings panel's dimming layer; the progress dimming below is
// black at the same alpha.
const ui::Color kExportScreenDimming = ui::Color::rgb(255, 255, 255, 0.2);
const ui::Color kExportScreenProgressDimming = ui::Color::rgb(0, 0, 0, 0.2);
constexpr double kExportScreenSegmentFontSize = 11;
constexpr double kExportScreenSizeLabelFontSize = 10;

}  // namespace

// m_choices is seeded from the delegate's current image provider and the stored defaults. The size
// texts come from the crop frame's width and height, one text per size segment.
ExportScreenBase::ExportScreenBase(const std::string& notificationName, NewExportViewControllerDelegate& delegate)
    : m_choices(delegate.getCurrentImageProvider(), platform::UserDefaults::standardUserDefaults()),
      m_exportDelegate(&delegate),
      m_notificationName(notificationName),
      m_imageSizeArray(ExportChoices::sizeTexts(delegate.getCurrenAticropFrameWidth(),
                                                delegate.getCurrenAticropFrameHeight())) {
  // The observer's callback captures this, which is why the destructor must remove it.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, notificationName, [this](const platform::Notification&) { useNotificationWithString(); });
}

// Removing the observer and cancelling delayed performs first means no notification or timer can
// reach this screen after it is gone. The hasMain check skips the run loop when there is no main
// loop.
ExportScreenBase::~ExportScreenBase() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

// ---- Destinations ----

void ExportScreenBase::onExportBtnPressed(ui::Control& sender) {
  // With no delegate, presses are ignored.
  if (m_exportDelegate == nullptr) return;
  const int tag = sender.tag();
  // destinationPerformed runs only when the table knew the tag and an operation was actually sent.
  if (performExportDestination(tag, *m_exportDelegate)) destinationPerformed(tag);
}

void ExportScreenBase::addDestinationButtonAndTitle(ui::View& grid, size_t index, double side,
                                                    const std::string& extension, ui::Button*& button,
                                                    ui::Label*& title) {
  // index is a position in exportDestinations, 0 to 8, and picks the image, title and tag
  // together.
  const ExportDestination& destination = exportDestinations()[index];
  auto made = makeExportDestinationButton(destination, side, extension);
  made->addTarget(this, [this](ui::Control& sender) { onExportBtnPressed(sender); }, ui::kControlEventTouchUpInside);
  // The grid takes ownership of the button; the out-parameter keeps only a pointer to it for the
  // caller's layout.
  button = static_cast<ui::Button*>(grid.addSubview(std::move(made)));

  // The label starts side wide and twice side high, then sizeToFit shrinks it to its text; the
  // caller places it afterwards.
  auto label = std::make_unique<ui::Label>(ui::Rect{0, 0, side, 2 * side});
  label->setText(destination.displayTitle());
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ExportLook::font("Roboto-Light", 12));
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::Center);
  // For the PR and BR markers, titles wrap at word boundaries onto up to two lines.
  if (ExportLook::current().twoLineTitles()) {
    label->setNumberOfLines(2);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  }
  label->sizeToFit();
  title = static_cast<ui::Label*>(grid.addSubview(std::move(label)));
}

// ---- Settings panel ----

ui::SegmentedControl* ExportScreenBase::addSegmentedControl(ui::View& section, const std::vector<std::string>& items,
                                                            int selected, const ui::Rect& frame,
                                                            const ui::Color& tint) {
  auto control = std::make_unique<ui::SegmentedControl>(items, frame);
  control->setSelectedSegmentIndex(selected);
  control->setBackgroundColor(ui::Color::clear());
  control->setTintColor(tint);
  ui::SegmentTitleAttributes attributes;
  attributes.foregroundColor = ui::Color::white();
  attributes.backgroundColor = ui::Color::clear();
  attributes.font = ExportLook::font("Roboto-Light", kExportScreenSegmentFontSize);
  // The normal and selected states get the same white title attributes, so only the tint marks the
  // selected segment.
  control->setTitleTextAttributes(attributes, ui::kControlStateNormal);
  control->setTitleTextAttributes(attributes, ui::kControlStateSelected);
  control->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleBottomMargin);
  return static_cast<ui::SegmentedControl*>(section.addSubview(std::move(control)));
}

void ExportScreenBase::addSizeLabels(ui::View& section) {
  // Label i stands for size segment i; segmentChangeSize and statusSizeText depend on this
  // matching order. The label for the current size starts white and all the others grey.
  for (size_t i = 0; i < m_imageSizeArray.size(); ++i) {
    auto label = std::make_unique<CustomLabel>(m_imageSizeArray[i], "Roboto-Light", kExportScreenSizeLabelFontSize,
                                               ui::Rect{0, 0, 100, 100}, 100);
    label->setTextColor(static_cast<int>(i) == m_choices.currentSize() ? ui::Color::white()
                                                                       : kExportScreenSizeLabelGrey);
    m_imageSizeLabelArray.push_back(static_cast<CustomLabel*>(section.addSubview(std::move(label))));
  }
}

// Label i centres on x_i: the first an eighth into the control, each next a quarter on from the
// previous one truncated.
void ExportScreenBase::placeSizeLabels(double controlX, double controlWidth, double top) {
  // With controlX 10 and controlWidth 300, the centres are 47.5, then trunc(47.5)+75 = 122, then
  // 197 and 272.
  double x = controlX + controlWidth / 8;
  for (CustomLabel* label : m_imageSizeLabelArray) {
    const ui::Size size = label->frame().size;
    label->setFrame({x - size.width / 2, top, size.width, size.height});
    x = std::trunc(x) + controlWidth / 4;
  }
}

// Tagged 1 and hidden until slideSettingsPanel opens the panel. A tap anywhere on it closes the
// panel.
std::unique_ptr<ui::Button> ExportScreenBase::makeDimmingLayer(const ui::Rect& frame) {
  auto dimming = std::make_unique<ui::Button>(frame);
  dimming->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  dimming->setBackgroundColor(kExportScreenDimming);
  dimming->setTitleColor(ui::Color::rgb(109, 120, 149), ui::kControlStateNormal);
  dimming->setTag(1);
  dimming->setHidden(true);
  dimming->addTarget(this, [this](ui::Control&) { onActionBackFromSettings(); }, ui::kControlEventTouchUpInside);
  return dimming;
}

std::unique_ptr<ui::Button> ExportScreenBase::makeSettingsButton(const ui::Rect& frame, const ExportLook& look) {
  auto button = std::make_unique<ui::Button>(frame);
  // The title goes through look.cased, so its case follows the Cyrillic or Latin look.
  button->setTitle(look.cased("Settings"), ui::kControlStateNormal);
  button->titleLabel().setFont(look.titleFont(14));
  button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::white(), ui::kControlStateHighlighted);
  button->setBackgroundColor(ui::Color::clear());
  button->setTag(1);
  button->addTarget(this, [this](ui::Control&) { onActionOptions(); }, ui::kControlEventTouchUpInside);
  return button;
}

std::unique_ptr<ui::ImageView> ExportScreenBase::makeCheckView() {
  // The tick image reflects the save-options state stored when the view is built;
  // onActionOptionsSave keeps it current after that.
  return std::make_unique<ui::ImageView>(
      ui::Image::imageNamed(m_choices.saveOptionsOn() ? "checkbox_icon" : "checkbox_icon_normal"));
}

void ExportScreenBase::setSettingsArrow(bool up) {
  const ui::ImagePtr arrow = ui::Image::imageNamed(up ? "export_arrow_up" : "export_arrow_down");
  // Both the normal and pressed states get the same arrow, so pressing the button does not flip
  // it.
  m_btnSaveOptions->setImage(arrow, ui::kControlStateNormal);
  m_btnSaveOptions->setImage(arrow, ui::kControlStateHighlighted);
}

// The JPEG section's top inside the panel equals the height of the sections above it, truncated to
// an int.
int ExportScreenBase::getbotViewHeightWithoutJPEG() const {
  return static_cast<int>(m_jpegOptionsView->frame().origin.y);
}

// With view height 800, bar 50 and panel height 300, JPEG on gives 1050. JPEG off, with a JPEG
// section top of 180, gives 930. Either way the closed save bar lies below the view's bottom edge.
double ExportScreenBase::closedSaveBarTop(double viewHeight) const {
  return m_choices.jpegOptionsOn() ? viewHeight + m_bottomBackView->frame().size.height - barHeight()
                                   : viewHeight + getbotViewHeightWithoutJPEG() - barHeight();
}

bool ExportScreenBase::isSettingsPanelOpen() {
  // A closed panel's top is exactly height − bar, so any smaller top means the panel is at least
  // partly open.
  return m_bottomBackView->frame().origin.y < view().frame().size.height - barHeight();
}

void ExportScreenBase::onActionOptions() { slideSettingsPanel(!isSettingsPanelOpen()); }

void ExportScreenBase::onActionBackFromSettings() { slideSettingsPanel(false); }

// The arrow and the subclass hook update first. The dimming layer is unhidden before the animation
// so its fade-in can be seen, and every target is computed before the block so the block only sets
// values.
void ExportScreenBase::slideSettingsPanel(bool open) {
  const double height = view().frame().size.height, bar = barHeight();
  setSettingsArrow(!open);
  settingsButtonArrowChanged();
  ui::Button* dimming = m_btnLayerHideSettings;
  if (open) dimming->setHidden(false);
  ui::View* panel = m_bottomBackView;
  ui::View* saveBar = m_saveCurrentBackView;
  // With height 800 and bar 50, an open panel of height 300 with JPEG on sits at 450; with JPEG
  // off and a JPEG section top of 180 it sits at 570. A closed panel sits at 750.
  const double panelTop =
      !open ? height - bar
            : height - ((m_choices.jpegOptionsOn() ? panel->frame().size.height : getbotViewHeightWithoutJPEG()) + bar);
  // Open, the save bar takes the bottom bar's place; closed, it goes to closedSaveBarTop, below
  // the view.
  const double saveBarTop = open ? height - bar : closedSaveBarTop(height);
  animateCounted(
      KPanelSlideDuration, 0, 0,
      [=] {
        panel->setFrame({{panel->frame().origin.x, panelTop}, panel->frame().size});
        saveBar->setFrame({{saveBar->frame().origin.x, saveBarTop}, saveBar->frame().size});
        dimming->setBackgroundColor(open ? kExportScreenDimming : ui::Color::clear());
      },
      [open, dimming, alive = dimming->lifetime()](bool) {
        if (!open && !alive.expired()) dimming->setHidden(true);
      });
  // Runs on every open and close, right after the animation starts.
  m_choices.setDefaultSettings();
}

void ExportScreenBase::onActionOptionsSave() {
  // The state is toggled first, and the tick image is then read back from the new state.
  m_choices.toggleSaveOptions();
  m_imageCheckView->setImage(
      ui::Image::imageNamed(m_choices.saveOptionsOn() ? "checkbox_icon" : "checkbox_icon_normal"));
}

// ---- Choices ----

// JPEG again only from another format; PNG and TIFF always hide the quality section and slide.
void ExportScreenBase::segmentChangeFormat() {
  // Indexes other than JPEG, PNG and TIFF change nothing here, but the status line is still
  // refreshed below.
  const int index = m_formatSegmentView->selectedSegmentIndex();
  const double height = view().frame().size.height, bar = barHeight();
  ui::View* panel = m_bottomBackView;
  if (index == ExportChoices::KFormatJPEG) {
    if (m_choices.currentFormat() != ExportChoices::KFormatJPEG) {
      m_jpegOptionsView->setHidden(false);
      m_choices.setCurrentFormat(ExportChoices::KFormatJPEG);
      // With JPEG shown, the whole panel sits above the bottom bar.
      const double top = height - (panel->frame().size.height + bar);
      animateCounted(KFormatSlideDuration, 0, 0,
                     [=] { panel->setFrame({{panel->frame().origin.x, top}, panel->frame().size}); });
    }
  } else if (index == ExportChoices::KFormatPNG || index == ExportChoices::KFormatTIFF) {
    m_jpegOptionsView->setHidden(true);
    m_choices.setCurrentFormat(index);
    // Only the part of the panel above the JPEG section stays in view.
    const double top = height - (getbotViewHeightWithoutJPEG() + bar);
    animateCounted(KFormatSlideDuration, 0, 0,
                   [=] { panel->setFrame({{panel->frame().origin.x, top}, panel->frame().size}); });
  }
  updateStatusLine(StatusLineCause::Format);
}

void ExportScreenBase::segmentChangeSize() {
  const int index = m_sizeSegmentView->selectedSegmentIndex();
  // The newly selected size's label turns white and every other label turns grey, so exactly one
  // label is highlighted.
  for (size_t i = 0; i < m_imageSizeLabelArray.size(); ++i)
    m_imageSizeLabelArray[i]->setTextColor(static_cast<int>(i) == index ? ui::Color::white()
                                                                        : kExportScreenSizeLabelGrey);
  m_choices.setCurrentSize(index);
  updateStatusLine(StatusLineCause::SizeOrQuality);
}

void ExportScreenBase::segmentChangeJPEGOption() {
  m_choices.setCurrentJPEGOption(m_jpegSegmentView->selectedSegmentIndex());
  updateStatusLine(StatusLineCause::SizeOrQuality);
}

// ---- Status line ----

std::string ExportScreenBase::statusFormatText() const {
  // While JPEG options are on, the status shows the selected quality segment's title in place of
  // the format title.
  const ui::SegmentedControl* control = m_choices.jpegOptionsOn() ? m_jpegSegmentView : m_formatSegmentView;
  return control->titleForSegmentAtIndex(control->selectedSegmentIndex());
}

std::string ExportScreenBase::statusSizeText() const {
  const int index = m_sizeSegmentView->selectedSegmentIndex();
  // An index of −1 (no selection) or one beyond the labels yields an empty text.
  return index >= 0 && index < static_cast<int>(m_imageSizeLabelArray.size()) ? m_imageSizeLabelArray[index]->text()
                                                                               : std::string();
}

void ExportScreenBase::setStatusTextsCentred(double width) {
  m_labelTextFormat->setText(statusFormatText());
  m_labelTextSize->setText(statusSizeText());
  m_labelTextFormat->sizeToFit();
  m_labelTextSize->sizeToFit();
  const double spacing = ExportLook::spacing();
  const double formatWidth = m_labelTextFormat->frame().size.width, sizeWidth = m_labelTextSize->frame().size.width;
  // With width 320, spacing 10, format width 60 and size width 90, x0 = (320 − 160) / 2 = 80 and
  // the size label starts at 150. The int cast truncates fractions.
  const double x0 = static_cast<int>((width - (spacing + formatWidth + sizeWidth)) * 0.5);
  m_labelTextFormat->setFrame({{x0, m_labelTextFormat->frame().origin.y}, m_labelTextFormat->frame().size});
  m_labelTextSize->setFrame({{x0 + spacing + formatWidth, m_labelTextSize->frame().origin.y},
                             m_labelTextSize->frame().size});
}

// ---- Progress ----

void ExportScreenBase::addProgressView(const ui::Rect& frame, int colorTheme) {
  auto panel = std::make_unique<InfoPanel>(frame);
  // The dark theme is the panel's own default, so only the other themes are set.
  if (colorTheme != InfoPanel::kThemeDark) panel->setInfoPanelColorTheme(colorTheme);
  panel->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleLeftMargin |
                             ui::kAutoresizingFlexibleRightMargin);
  m_progressView = static_cast<InfoPanel*>(view().addSubview(std::move(panel)));
}

void ExportScreenBase::showProgressViewWithTitle(const std::string& title, const std::string& value) {
  // The texts are set before the visibility check, so a strip that is already showing just takes
  // the new title and value.
  InfoPanel& panel = *m_progressView;
  panel.setIconWithType(KProgressIconType);
  panel.setTitle(title, InfoPanel::kTypeProgress);
  panel.setValue(value, InfoPanel::kTypeProgress);
  panel.setHidden(true);
  if (panel.isInfoViewVisible()) return;
  panel.setNewOrigin({0, 0});
  view().bringSubviewToFront(&panel);
  // If the previous show or hide animation is still running, the panel is placed and raised but
  // not shown again.
  if (!panel.isPrevAnimationFinished()) return;
  panel.showInfoViewWithType(InfoPanel::kTypeProgress);
  // The bar items stay hidden until hideProgressView has faded the strip away.
  setBarItemsHidden(true);
  // Any earlier dimming layer still in the view is removed first, so at most one is present.
  if (m_progressTransparentView != nullptr && m_progressTransparentView->isDescendantOf(&view()))
    m_progressTransparentView->removeFromSuperview();
  const ui::Size size = view().frame().size;
  auto dimming = std::make_unique<ui::View>(ui::Rect{0, 0, size.width, size.height});
  dimming->setBackgroundColor(kExportScreenProgressDimming);
  // Added last, it covers the whole view. The view owns it, and m_progressTransparentView only
  // points at it.
  m_progressTransparentView = view().addSubview(std::move(dimming));
}

void ExportScreenBase::offerProgressCancel(std::function<void()> onCancel) {
  // A cancel button is offered only while the dimming layer is present; it is placed from the
  // progress panel's bottom edge.
  if (m_progressTransparentView != nullptr && m_progressTransparentView->isDescendantOf(&view()))
    addWaitCancelButton(*m_progressTransparentView, m_progressView->frame().maxY(), std::move(onCancel));
}

void ExportScreenBase::setProgressValue(double value) { m_progressView->setProgressValue(value); }

void ExportScreenBase::hideProgressView() {
  // The pointer is cleared before the fade starts, so a new show will not remove this fading
  // layer. The completion removes the layer only if it still exists.
  if (ui::View* dimming = m_progressTransparentView; dimming != nullptr && dimming->isDescendantOf(&view())) {
    m_progressTransparentView = nullptr;
    animateCounted(KProgressDimmingFadeDuration, 0, 0, [dimming] { dimming->setAlpha(0); },
                   [dimming, alive = dimming->lifetime()](bool) {
                     if (!alive.expired()) dimming->removeFromSuperview();
                   });
  }
  m_progressView->hideProgress();
  InfoPanel* panel = m_progressView;
  // After KProgressHideDelay (1 s) the info view hides. The request is keyed to this screen so the
  // destructor's cancel drops it, and the lifetime check guards against a screen destroyed in the
  // meantime.
  platform::RunLoop::main().performAfterDelay({this, "hideInfoView", {}}, KProgressHideDelay, [this, panel, alive = lifetime()] {
    if (alive.expired()) return;
    panel->hideInfoView([this, panel, alive] {
      // A later wait may have shown the strip again meanwhile.
      if (!alive.expired() && !panel->isInfoViewVisible()) setBarItemsHidden(false);
    });
  });
}

void ExportScreenBase::setBarItemsHidden(bool hidden) {
  // Shows or hides every registered item of the top bar together.
  for (ui::View* item : m_barItems) item->setHidden(hidden);
}
