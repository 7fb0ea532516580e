// The tablet's save-and-share screen built for the size of its first layout: bar with Done, the
// destination grid, status line, settings panel with its sections, save bar and progress panel.
#include "Retouch/Sources/Export/NewExportViewControllerIPad.h"

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/Controls/InfoPanel.h"
#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"

namespace {

// Shared by the settings panel and the save bar, so the save bar matches the panel it sits on.
const ui::Color kNewExportIPadPanelColour = ui::Color::rgb(22, 26, 35);
// Used for the section headings and passed as the segmented controls' colour in addSections.
const ui::Color kNewExportIPadHeadingColour = ui::Color::rgb(104, 113, 140);
// Grey for the two status-line labels and for the save button's highlighted title.
const ui::Color kNewExportIPadGrey = ui::Color::rgb(128, 128, 128);

}  // namespace

// Called once, from the first layout, with the view's size at that moment. The order matters:
// m_labelTextCenter and m_generalLabelHeight must exist before layoutDestinationGrid reads them,
// the settings panel must exist before addSections puts sections into it, and the save bar must
// exist before it is moved.
void NewExportViewControllerIPad::createContentWithWidth(int width, int height) {
  view().setBackgroundColor(ui::Color::rgb(26, 30, 41));
  // A sheet shows nothing beyond its edges: the closed panel's sections wait below it.
  view().setClipsToBounds(true);
  // Recorded for updateStatusLine, which centres the status line on this build width after a size
  // or quality change.
  m_screenWidth = width;
  m_screenHeight = height;
  const ExportLook look = ExportLook::current();
  const double bar = barHeight();
  addTopBar(width, look);

  // This label is never added to the view; layoutDestinationGrid and
  // makeGeneralRotationCorrections only read its height.
  m_labelTextCenter = std::make_unique<CustomLabel>("JPG", "Roboto-Light", 16, ui::Rect{0, 0, 100, 100}, width / 2.0f);
  // Measures a throwaway 12-point title label once, then drops it. The grid's height adds three of
  // these heights, one per row of titles.
  m_generalLabelHeight = static_cast<int>(
      CustomLabel(ExportLook::localized("Gallery"), "Roboto-Light", 12, ui::Rect{0, 0, 100, 100}, static_cast<float>(width))
          .frame()
          .size.height);

  auto grid = std::make_unique<ui::View>();
  grid->setBackgroundColor(ui::Color::clear());
  m_centralBackView = view().addSubview(std::move(grid));
  const ui::ImagePtr sample = ui::Image::imageNamed("export_gallery_normal.png");
  // The same fallback of 60 as layoutDestinationGrid, so buttons made here match the side used
  // when they are placed.
  const int side = static_cast<int>(sample ? sample->size().height : 60);
  // Buttons and titles go into two parallel vectors in destination order. layoutDestinationGrid
  // indexes both by the same i and puts three to a row.
  for (size_t i = 0; i < exportDestinations().size(); ++i) {
    ui::Button* button = nullptr;
    ui::Label* title = nullptr;
    addDestinationButtonAndTitle(*m_centralBackView, i, side, ".png", button, title);
    m_exportBtnArr.push_back(button);
    m_exportBtnArrTitle.push_back(title);
  }
  layoutDestinationGrid(width, height);

  // Looping over the addresses of the two members lets one body build both labels. The placeholder
  // text only sets the first size; setLabelsSizeFormatText later resets the frames.
  for (CustomLabel** label : {&m_labelTextFormat, &m_labelTextSize}) {
    auto made = std::make_unique<CustomLabel>(label == &m_labelTextFormat ? "JPG" : "1024x2323", "Roboto-Light", 16,
                                              ui::Rect{0, 0, 100, 100}, static_cast<float>(width));
    made->setTextColor(kNewExportIPadGrey);
    *label = static_cast<CustomLabel*>(view().addSubview(std::move(made)));
  }

  // Covers the whole view; makeGeneralRotationCorrections hides it and clears its colour.
  m_btnLayerHideSettings = static_cast<ui::Button*>(view().addSubview(makeDimmingLayer({0, 0, double(width), double(height)})));

  // The panel starts bar-high at the bottom edge. finishArrangement later makes it tall enough for
  // its sections but keeps its top at height - bar, so the sections stay under the clipped edge
  // until the panel opens.
  auto panel = std::make_unique<ui::View>(ui::Rect{0, height - bar, double(width), bar});
  panel->setBackgroundColor(kNewExportIPadPanelColour);
  // With masking off, the shadow can fall outside the panel's bounds onto the grid above it.
  panel->layer().setMasksToBounds(false);
  panel->layer().setShadowOffset({0, 0});
  panel->layer().setShadowRadius(5);
  panel->layer().setShadowOpacity(0.5);
  m_bottomBackView = view().addSubview(std::move(panel));
  auto strip = std::make_unique<ui::View>(ui::Rect{0, 0, double(width), bar});
  strip->setBackgroundColor(ui::Color::clear());
  m_bottomBackView->addSubview(std::move(strip));
  auto settings = makeSettingsButton({0, 0, double(width), bar}, look);
  settings->setContentEdgeInsets({});
  settings->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  m_btnSaveOptions = static_cast<ui::Button*>(m_bottomBackView->addSubview(std::move(settings)));
  // The arrow image has to be set before the next lines read its width.
  setSettingsArrow(true);
  const double s = ExportLook::spacing();
  const ui::ImagePtr arrow = m_btnSaveOptions->imageForState(ui::kControlStateNormal);
  const double arrowWidth = arrow ? arrow->size().width : 0;
  // The left inset subtracts the arrow's width so the title starts near 3 s whatever the image
  // beside it; with s = 8 and a 14-wide arrow, the inset is 10.
  m_btnSaveOptions->setTitleEdgeInsets({s / 2, 3 * s - arrowWidth, 0, 0});

  addSections(look);
  addSaveBar(width, height, look);
  // The save bar is built at height - bar and is moved here to its closed place.
  m_saveCurrentBackView->setFrame({{0, closedSaveBarTop(height)}, m_saveCurrentBackView->frame().size});
  // The JPEG quality section shows only while the chosen format uses JPEG options.
  m_jpegOptionsView->setHidden(!m_choices.jpegOptionsOn());

  // The progress panel takes the top bar's strip.
  addProgressView({0, 0, view().frame().size.width, bar}, InfoPanel::kThemeLight);
  setLabelsSizeFormatText(width, height);

  const ui::Size size = view().frame().size;
  makeGeneralRotationCorrections(size);
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  // On a landscape screen the normal arrangement needs a sheet of at least 40 % of the screen's
  // width; for example 540 / 1024 ≈ 0.53 is normal. On a portrait screen it is normal only when
  // the screen is taller than the sheet.
  const bool normal = screen.size.width >= screen.size.height ? size.width / screen.size.width >= KSmallArrangementShare
                                                              : screen.size.height > size.height;
  if (normal)
    makeToolMenuRotationNormal(size);
  else
    makeToolMenuRotationSmall(size);
}

void NewExportViewControllerIPad::addTopBar(int width, const ExportLook& look) {
  const double bar = barHeight();
  auto topBar = std::make_unique<ui::View>(ui::Rect{0, 0, double(width), bar});
  topBar->setBackgroundColor(ui::Color::white());
  topBar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleBottomMargin);
  view().addSubview(std::move(topBar));

  auto done = std::make_unique<ui::Button>();
  done->setTitle(look.cased("Done"), ui::kControlStateNormal);
  done->setBackgroundColor(ui::Color::clear());
  done->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  done->setTitleColor(ui::Color::rgb(109, 120, 149), ui::kControlStateNormal);
  done->setTitleColor(ui::Color::rgb(175, 184, 210), ui::kControlStateHighlighted);
  done->titleLabel().setFont(look.titleFont(13));
  done->sizeToFit();
  const double fitted = done->frame().size.width;
  // The x is truncated to a whole point and the width is the fitted width plus 40, so the button's
  // right edge meets the view's right edge.
  done->setFrame({static_cast<double>(static_cast<int>(view().frame().size.width - fitted - 40)), look.topOffset(2),
                  fitted + 40, bar});
  done->addTarget(this, [this](ui::Control&) { onActionBack(); }, ui::kControlEventTouchUpInside);
  // Both bar items are kept in m_barItems after being added.
  m_barItems.push_back(view().addSubview(std::move(done)));

  auto title = std::make_unique<CustomLabel>(look.cased("Export"), look.titleFontName(), 14, ui::Rect{0, 0, 100, 100},
                                             width / 2.0f);
  title->setTextColor(ui::Color::rgb(34, 39, 54));
  title->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  const double titleWidth = title->frame().size.width;
  // Centred on the build width, not on the view's current width.
  title->setFrame({width / 2.0 - titleWidth / 2, look.topOffset(2), titleWidth, bar});
  m_barItems.push_back(view().addSubview(std::move(title)));
}

void NewExportViewControllerIPad::addSections(const ExportLook& look) {
  // Every segmented control is 65 % of the bar; with a 50-point bar that is 32.5.
  const double controlHeight = 0.65 * barHeight();
  // Builds a section container, its heading and its segmented control, and returns them through
  // the references. The 100-point frames are placeholders until makeToolMenuRotationNormal or
  // makeToolMenuRotationSmall sets real ones.
  auto addSection = [&](const char* heading, const std::vector<std::string>& items, int selected,
                        CustomLabel*& label, ui::SegmentedControl*& control) {
    auto section = std::make_unique<ui::View>(ui::Rect{0, 0, 100, 100});
    section->setBackgroundColor(ui::Color::clear());
    ui::View* added = m_bottomBackView->addSubview(std::move(section));
    auto made = std::make_unique<CustomLabel>(look.cased(heading), look.titleFontName(), 12, ui::Rect{0, 0, 100, 100},
                                              static_cast<float>(view().frame().size.width));
    made->setTextColor(kNewExportIPadHeadingColour);
    label = static_cast<CustomLabel*>(added->addSubview(std::move(made)));
    control = addSegmentedControl(*added, items, selected, {0, 0, 100, controlHeight}, kNewExportIPadHeadingColour);
    return added;
  };
  m_fileFormatView = addSection("Format", ExportChoices::formatTitles(), m_choices.currentFormat(), m_labelFileFormat,
                                m_formatSegmentView);
  m_formatSegmentView->addTarget(this, [this](ui::Control&) { segmentChangeFormat(); }, ui::kControlEventValueChanged);
  m_fileSizeView = addSection("Size", ExportChoices::sizeTitles(), m_choices.currentSize(), m_labelFileSize,
                              m_sizeSegmentView);
  // Only the size section carries the extra size labels, which placeSizeLabels positions in each
  // arrangement.
  addSizeLabels(*m_fileSizeView);
  m_sizeSegmentView->addTarget(this, [this](ui::Control&) { segmentChangeSize(); }, ui::kControlEventValueChanged);
  m_jpegOptionsView = addSection("JPEG Quality", ExportChoices::jpegOptionTitles(), m_choices.currentJPEGOption(),
                                 m_labelJPEGSize, m_jpegSegmentView);
  m_jpegSegmentView->addTarget(this, [this](ui::Control&) { segmentChangeJPEGOption(); },
                               ui::kControlEventValueChanged);
}

void NewExportViewControllerIPad::addSaveBar(int width, int height, const ExportLook& look) {
  const double s = ExportLook::spacing(), bar = barHeight();
  auto saveBar = std::make_unique<ui::View>(ui::Rect{0, height - bar, double(width), bar});
  saveBar->setBackgroundColor(kNewExportIPadPanelColour);
  m_saveCurrentBackView = view().addSubview(std::move(saveBar));

  auto check = makeCheckView();
  // A check view without an image gets a zero size, so the title inset below reduces to 5 s.
  const ui::Size checkSize = check->image() ? check->image()->size() : ui::Size{};
  // Vertically centred in the bar, 3 s from the left.
  check->setFrame({3 * s, (bar - checkSize.height) / 2, checkSize.width, checkSize.height});

  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, double(width), bar});
  button->setTitle(look.cased("Save Current Settings"), ui::kControlStateNormal);
  button->titleLabel().setFont(look.titleFont(14));
  button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button->setTitleColor(kNewExportIPadGrey, ui::kControlStateHighlighted);
  button->setTag(1);
  button->setBackgroundColor(ui::Color::clear());
  // 5 s plus the check's width leaves a gap of 2 s between the check and the title.
  button->setTitleEdgeInsets({look.topOffset(2), 5 * s + checkSize.width, 0, 0});
  button->addTarget(this, [this](ui::Control&) { onActionOptionsSave(); }, ui::kControlEventTouchUpInside);
  ui::View* added = m_saveCurrentBackView->addSubview(std::move(button));
  // The check is added inside the button, not beside it.
  m_imageCheckView = static_cast<ui::ImageView*>(added->addSubview(std::move(check)));
}
