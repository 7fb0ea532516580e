// The phone's save-and-share screen built for the screen's size: bar, destination grid, status
// line, settings panel with its three sections, save bar and progress panel. In a window of another
// size the phone's column stays centred and the panels at the bottom, spanning the window.
#include "Retouch/Sources/Export/NewExportViewController.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SegmentedControl.h"

namespace {

// The bar colour is used by the top bar and the settings panel's strip, the panel colour by the
// settings panel and the save bar, and the tint by the three segmented controls.
const ui::Color kNewExportBarColour = ui::Color::rgb(34, 39, 54);
const ui::Color kNewExportPanelColour = ui::Color::rgb(22, 26, 35);
const ui::Color kNewExportSegmentTint = ui::Color::rgb(55, 66, 87);

// Truncates before halving, so 315.0 gives 157, not 157.5.
int newExportHalf(double value) { return static_cast<int>(value) / 2; }

// A fitted label's height: the text in the font, at most as wide as the width.
double newExportFittedHeight(const std::string& text, const std::string& font, int size, double width) {
  // Builds a throwaway label only to read the height of its frame after it has fitted the text.
  return CustomLabel(text, font, size, ui::Rect{0, 0, 100, 100}, static_cast<float>(width)).frame().size.height;
}

}  // namespace

// The order of the steps fixes the stacking: the dimming layer is added after the grid and the
// status labels, so it covers them, and before the settings panel and the save bar, which stay
// above it.
void NewExportViewController::createContent() {
  view().setBackgroundColor(ui::Color::rgb(26, 30, 41));
  const ExportLook look = ExportLook::current();
  addTopBar(look);
  addDestinationGrid();
  addStatusLabels();
  const ui::Size size = view().frame().size;
  // The dimming layer spans the whole view and resizes with it.
  m_btnLayerHideSettings =
      static_cast<ui::Button*>(view().addSubview(makeDimmingLayer({0, 0, size.width, size.height})));
  m_btnLayerHideSettings->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  addSettingsPanel(look);
  addSaveBar(look);
  // Closed: only the panel's strip shows, the save bar waits below the screen.
  const double bar = barHeight();
  // Moves the panel so only its top strip, one bar tall, is on screen; its sections lie below the
  // screen's edge.
  m_bottomBackView->setFrame({{0, size.height - bar}, m_bottomBackView->frame().size});
  m_saveCurrentBackView->setFrame({{0, closedSaveBarTop(size.height)}, m_saveCurrentBackView->frame().size});
  // The JPEG quality section shows only while the JPEG options are on.
  m_jpegOptionsView->setHidden(!m_choices.jpegOptionsOn());
  // The progress panel covers the top bar's area, with the dark theme.
  addProgressView({0, 0, size.width, bar}, InfoPanel::kThemeDark);
  // The status labels are placed last, after every panel they are measured against exists.
  setLabelsSizeFormatText();
}

void NewExportViewController::addTopBar(const ExportLook& look) {
  const double width = view().frame().size.width, bar = barHeight();
  auto topBar = std::make_unique<ui::View>(ui::Rect{0, 0, width, bar});
  topBar->setBackgroundColor(kNewExportBarColour);
  // The top bar spans the width and stays at the top when the view resizes.
  topBar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleBottomMargin);
  view().addSubview(std::move(topBar));

  auto back = std::make_unique<ui::Button>();
  back->setTitle(look.cased("Back"), ui::kControlStateNormal);
  back->setImage(ui::Image::imageNamed("back_thick_with_delta_icon"), ui::kControlStateNormal);
  back->setBackgroundColor(ui::Color::clear());
  back->setTitleColor(ui::Color::rgb(109, 120, 149), ui::kControlStateNormal);
  back->titleLabel().setFont(look.titleFont(13));
  back->sizeToFit();
  // The back button is its fitted width plus 20 points wide and one full bar tall, with its
  // content aligned left.
  back->setFrame({0, 0, back->frame().size.width + 20, bar});
  back->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  back->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  // The back title is moved down by the look's top offset so it lines up with the centred title.
  back->setTitleEdgeInsets({look.topOffset(2), 0, 0, 0});
  back->addTarget(this, [this](ui::Control&) { onActionBack(); }, ui::kControlEventTouchUpInside);
  // The back button and the title are both kept in `m_barItems`.
  m_barItems.push_back(view().addSubview(std::move(back)));

  // The title label fits its text within half the view's width. It is then centred: a 60-point
  // title in a 375-point view starts at 157.5.
  auto title = std::make_unique<CustomLabel>(look.cased("Export"), look.titleFontName(), 14, ui::Rect{0, 0, 100, 100},
                                             static_cast<float>(width / 2));
  title->setTextColor(ui::Color::white());
  const double titleWidth = title->frame().size.width;
  title->setFrame({width / 2 - titleWidth / 2, look.topOffset(2), titleWidth, bar});
  title->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  m_barItems.push_back(view().addSubview(std::move(title)));
}

// Three rows of three square buttons, each with its title below; each row starts below the
// previous row's tallest part as its first title measures it.
void NewExportViewController::addDestinationGrid() {
  const ui::Size size = view().frame().size;
  const double s = ExportLook::spacing(), bar = barHeight();
  // Every button takes the size of the gallery image, or 60 by 60 when that image is missing.
  const ui::ImagePtr sample = ui::Image::imageNamed("export_gallery_normal");
  const ui::Size image = sample ? sample->size() : ui::Size{60, 60};
  // Buttons are square, with the image's height, truncated, as their side.
  const int side = static_cast<int>(image.height);
  // The status line's height is measured with "JPG" in 14-point Roboto-Light; the titles' height
  // with the localised "Gallery" in 12-point.
  const double statusHeight = newExportFittedHeight("JPG", "Roboto-Light", 14, size.width);
  const double titleHeight = newExportFittedHeight(ExportLook::localized("Gallery"), "Roboto-Light", 12, size.width);
  // Example: with a spacing of 10, a 60-point image and 15-point titles, the grid is 75 + 180 + 45
  // = 300 tall and 3·60 + 4·10 = 220 wide.
  const int gridHeight = static_cast<int>(7.5 * s + 3 * image.height + 3 * titleHeight);
  const int gridWidth = static_cast<int>(3 * image.width + 4 * s);
  // The grid is centred vertically in the space between the two bars that the status line and one
  // spacing leave free. For a 667-point view, 44-point bars and a 17-point status line: (667 −
  // 415) / 2 = 126, so the grid starts at y = 170.
  auto grid = std::make_unique<ui::View>(
      ui::Rect{size.width / 2 - gridWidth / 2, bar + static_cast<int>((size.height - (gridHeight + 2 * bar + s + statusHeight)) * 0.5),
               static_cast<double>(gridWidth), static_cast<double>(gridHeight)});
  grid->setBackgroundColor(ui::Color::clear());
  // With all four margins flexible, the grid stays centred in a resized window.
  grid->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                            ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
  m_centralBackView = view().addSubview(std::move(grid));

  double rowY = 0;
  // Buttons fill rows of three in destination order; a new row begins at every multiple of three
  // after the first.
  for (size_t i = 0; i < exportDestinations().size(); ++i) {
    ui::Button* button = nullptr;
    ui::Label* title = nullptr;
    addDestinationButtonAndTitle(*m_centralBackView, i, side, "", button, title);
    const int column = static_cast<int>(i % 3);
    // The row step uses the new row's first title: with a side of 60, a spacing of 10 and a
    // 15-point title, each row starts 60 + 25 + 15 = 100 below the last, truncated to whole
    // points.
    if (i > 0 && column == 0) rowY = static_cast<int>(rowY + side + 2.5 * s + title->frame().size.height);
    // Columns are a side plus two spacings apart: 0, 80 and 160 for a side of 60 and a spacing of
    // 10.
    const double x = column * (side + 2 * s);
    button->setFrame({x, rowY, static_cast<double>(side), static_cast<double>(side)});
    const ui::Size titleSize = title->frame().size;
    // Each title is centred under its button, half a spacing below it.
    title->setFrame({x + side / 2 - titleSize.width / 2, rowY + side + s / 2, titleSize.width, titleSize.height});
  }
}

void NewExportViewController::addStatusLabels() {
  const double width = view().frame().size.width;
  // Each status label is white 14-point Roboto-Light, fitted to its text within the view's width.
  auto make = [&](const std::string& text) {
    auto label = std::make_unique<CustomLabel>(text, "Roboto-Light", 14, ui::Rect{0, 0, 100, 100},
                                               static_cast<float>(width));
    label->setTextColor(ui::Color::white());
    return static_cast<CustomLabel*>(view().addSubview(std::move(label)));
  };
  m_labelTextFormat = make("JPG");
  m_labelTextSize = make("1024x2323");
}

void NewExportViewController::addSettingsPanel(const ExportLook& look) {
  const ui::Size size = view().frame().size;
  const double s = ExportLook::spacing(), bar = barHeight();
  // The panel starts one bar tall at the bottom; its full height is set once all three sections
  // exist.
  auto panel = std::make_unique<ui::View>(ui::Rect{0, size.height - bar, size.width, bar});
  panel->setBackgroundColor(kNewExportPanelColour);
  panel->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
  m_bottomBackView = view().addSubview(std::move(panel));
  auto strip = std::make_unique<ui::View>(ui::Rect{0, 0, size.width, bar});
  strip->setBackgroundColor(kNewExportBarColour);
  strip->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  m_bottomBackView->addSubview(std::move(strip));
  // The settings button covers the strip across the full width.
  m_btnSaveOptions = static_cast<ui::Button*>(m_bottomBackView->addSubview(makeSettingsButton({0, 0, size.width, bar}, look)));
  m_btnSaveOptions->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  // The arrow image is set before the insets are computed, because `setSettingsBtnControlsOffset`
  // measures that image's width.
  setSettingsArrow(true);
  setSettingsBtnControlsOffset();

  // For a 375-point view and a spacing of 10, sections are 315 wide and start at 187.5 − 157 =
  // 30.5.
  const int sectionWidth = static_cast<int>(size.width - 6 * s);
  const double sectionX = sectionLeft(size.width, sectionWidth);
  // The segmented controls are 0.65 of a bar tall: 28.6 points with 44-point bars.
  const double controlHeight = 0.65 * bar;
  // A clear section with its heading on top and its control below.
  auto addSection = [&](double top, const char* heading, const std::vector<std::string>& items, int selected,
                        ui::SegmentedControl*& control) {
    // A section starts 100 tall; its real height is set after its contents are placed.
    auto section = std::make_unique<ui::View>(ui::Rect{sectionX, top, static_cast<double>(sectionWidth), 100});
    section->setBackgroundColor(ui::Color::clear());
    ui::View* added = m_bottomBackView->addSubview(std::move(section));
    auto label = std::make_unique<CustomLabel>(look.cased(heading), look.titleFontName(), 12, ui::Rect{0, 0, 100, 100},
                                               static_cast<float>(sectionWidth));
    label->setTextColor(ui::Color::white());
    label->setFrame({{0, 0}, label->frame().size});
    const double headingHeight = added->addSubview(std::move(label))->frame().size.height;
    // The control starts half a spacing below the heading and spans the section's width.
    control = addSegmentedControl(*added, items, selected,
                                  {0, s / 2 + headingHeight, static_cast<double>(sectionWidth), controlHeight},
                                  kNewExportSegmentTint);
    // Returns the section view and its heading's height, which the caller needs to set the
    // section's height.
    return std::make_pair(added, headingHeight);
  };
  auto setHeight = [](ui::View* section, double height) {
    section->setFrame({section->frame().origin, {section->frame().size.width, height}});
  };

  // Sections are stacked downwards from the panel's top: Format starts two spacings below the
  // strip, and each later section starts two spacings below the one before it.
  auto [format, formatHeading] = addSection(bar + 2 * s, "Format", ExportChoices::formatTitles(),
                                            m_choices.currentFormat(), m_formatSegmentView);
  m_fileFormatView = format;
  setHeight(format, s / 2 + formatHeading + controlHeight);
  m_formatSegmentView->addTarget(this, [this](ui::Control&) { segmentChangeFormat(); }, ui::kControlEventValueChanged);

  auto [sizes, sizeHeading] = addSection(format->frame().maxY() + 2 * s, "Size", ExportChoices::sizeTitles(),
                                         m_choices.currentSize(), m_sizeSegmentView);
  m_fileSizeView = sizes;
  addSizeLabels(*sizes);
  // The size labels go half a spacing below the size control, spread across the section's width.
  placeSizeLabels(0, sectionWidth, m_sizeSegmentView->frame().maxY() + s / 2);
  // The Size section's height adds the last size label's height and one spacing to its heading and
  // control.
  setHeight(sizes, m_imageSizeLabelArray.back()->frame().size.height + s + sizeHeading + controlHeight);
  m_sizeSegmentView->addTarget(this, [this](ui::Control&) { segmentChangeSize(); }, ui::kControlEventValueChanged);

  auto [jpeg, jpegHeading] = addSection(sizes->frame().maxY() + 2 * s, "JPEG Quality", ExportChoices::jpegOptionTitles(),
                                        m_choices.currentJPEGOption(), m_jpegSegmentView);
  m_jpegOptionsView = jpeg;
  setHeight(jpeg, s + jpegHeading + controlHeight);
  m_jpegSegmentView->addTarget(this, [this](ui::Control&) { segmentChangeJPEGOption(); },
                               ui::kControlEventValueChanged);

  // Two spacings above each of the three sections give six, plus one spacing below the last one.
  const double panelHeight =
      7 * s + bar + format->frame().size.height + sizes->frame().size.height + jpeg->frame().size.height;
  m_bottomBackView->setFrame({m_bottomBackView->frame().origin, {size.width, panelHeight}});
}

// Centres on the truncated half of the section width: 187.5 − 157 = 30.5 for a 375-point panel and
// a 315-point section.
double NewExportViewController::sectionLeft(double panelWidth, double sectionWidth) {
  return panelWidth / 2 - newExportHalf(sectionWidth);
}

// The panel resizes with the window but its sections do not, so each section is re-centred for the
// panel's current width: at 414 points a 315-point section starts at 50.
void NewExportViewController::viewDidLayoutSubviews() {
  setLabelsSizeFormatText();
  const double width = m_bottomBackView->frame().size.width;
  for (ui::View* section : {m_fileFormatView, m_fileSizeView, m_jpegOptionsView}) {
    const ui::Rect frame = section->frame();
    section->setFrame({{sectionLeft(width, frame.size.width), frame.origin.y}, frame.size});
  }
}

// The tick box left, the title beside it in a size that fits the bar's height.
void NewExportViewController::addSaveBar(const ExportLook& look) {
  const ui::Size size = view().frame().size;
  const double s = ExportLook::spacing(), bar = barHeight();
  // The bar is first placed at the bottom of the view; `createContent` then moves it to its closed
  // position.
  auto saveBar = std::make_unique<ui::View>(ui::Rect{0, size.height - bar, size.width, bar});
  saveBar->setBackgroundColor(kNewExportPanelColour);
  saveBar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
  m_saveCurrentBackView = view().addSubview(std::move(saveBar));

  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, size.width, bar});
  button->setTitle(look.cased("Save Current Settings"), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::rgb(128, 128, 128), ui::kControlStateHighlighted);
  button->titleLabel().setNumberOfLines(1);
  button->setBackgroundColor(ui::Color::clear());
  // The save button carries tag 1.
  button->setTag(1);
  button->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  button->addTarget(this, [this](ui::Control&) { onActionOptionsSave(); }, ui::kControlEventTouchUpInside);

  auto check = makeCheckView();
  const ui::Size checkSize = check->image() ? check->image()->size() : ui::Size{};
  check->setFrame({3 * s, (bar - checkSize.height) / 2, checkSize.width, checkSize.height});

  // A throwaway label is used only to find a title font size that fits.
  ui::Label fitted(ui::Rect{});
  fitted.setText(button->titleForState(ui::kControlStateNormal));
  fitted.setFont(look.titleFont(14));
  // Fitting to a 14-point-tall rectangle keeps the title on one line, within the width left after
  // the tick box and the margins: 375 − (60 + 20 + 10) = 285 for a 20-point box and a spacing of
  // 10.
  const int fontSize = sizeLabel(fitted, {0, 0, size.width - (6 * s + checkSize.width + 10), 14}, 14);
  button->titleLabel().setFont(look.titleFont(fontSize));
  // The title's width is measured in the chosen size, because `sizeLabel` leaves that font on the
  // label.
  const double titleWidth = fitted.sizeThatFits({0, 0}).width;
  // Only a title too wide to stay clear of the tick box is shifted right by the box's width plus
  // 10: with the numbers above, any title wider than 255 moves 30 points.
  const double left = titleWidth > size.width - (6 * s + 2 * (checkSize.width + 10)) ? checkSize.width + 10 : 0;
  button->setTitleEdgeInsets({look.topOffset(3), left, 0, 0});

  ui::View* added = m_saveCurrentBackView->addSubview(std::move(button));
  // The tick box is added inside the save button, not directly to the bar.
  m_imageCheckView = static_cast<ui::ImageView*>(added->addSubview(std::move(check)));
}
