// The tablet's save-and-share screen laid out for a size: the grid and status line, and the
// settings panel in its normal or small arrangement.
#include "Retouch/Sources/Export/NewExportViewControllerIPad.h"

#include <cmath>

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SegmentedControl.h"

namespace {

// Truncates to whole points before halving, so 25.9 gives 12.
int newExportIPadHalf(double value) { return static_cast<int>(value) / 2; }

// Moves only the view's top and keeps its x and size.
void newExportIPadSetTop(ui::View& view, double top) { view.setFrame({{view.frame().origin.x, top}, view.frame().size}); }

}  // namespace

// Rows and columns spread with the view: the column gap takes 40 % of the width the buttons leave,
// the row gap 15 % of the height they leave.
void NewExportViewControllerIPad::layoutDestinationGrid(int width, int height) {
  const double s = ExportLook::spacing(), bar = barHeight();
  const ui::ImagePtr sample = ui::Image::imageNamed("export_gallery_normal.png");
  const ui::Size image = sample ? sample->size() : ui::Size{60, 60};
  const int side = static_cast<int>(image.height);
  const double centreHeight = m_labelTextCenter->frame().size.height;
  // The height left for gaps after both bars, three rows of buttons and spacing, and the measured
  // centre label. For example, height 620, bar 50, s 8, image 60 and label 20 give 296, a row gap
  // of 44 and a grid top of 81 + 50.
  const double free = height - 2 * bar - (3 * s + 3 * image.height + centreHeight);
  const int rowGap = static_cast<int>(free * 0.15);
  // 40 % of the leftover width shared between the two gaps; a width of 540 gives (540 − 180) × 0.2
  // = 72, so the grid is 324 wide and starts at x = 108.
  const int columnGap = static_cast<int>((width - 3 * image.width) * 0.4 * 0.5);
  const int gridWidth = static_cast<int>(3 * image.width + 2 * columnGap);
  m_centralBackView->setFrame({static_cast<double>(width / 2 - gridWidth / 2), static_cast<int>(free * 0.275) + bar,
                               static_cast<double>(gridWidth),
                               static_cast<double>(static_cast<int>(3 * s + 2 * rowGap + 3 * image.height +
                                                                    3 * m_generalLabelHeight))});
  double rowY = 0;
  for (size_t i = 0; i < m_exportBtnArr.size(); ++i) {
    const int column = static_cast<int>(i % 3);
    ui::Label& title = *m_exportBtnArrTitle[i];
    // Each new row of three starts below the previous row's button, spacing, row gap and title.
    if (i > 0 && column == 0) rowY = static_cast<int>(rowY + side + s + rowGap + title.frame().size.height);
    const double x = column * (columnGap + side);
    m_exportBtnArr[i]->setFrame({x, rowY, static_cast<double>(side), static_cast<double>(side)});
    const ui::Size titleSize = title.frame().size;
    // Each title is centred under its button, s below it.
    title.setFrame({x + side / 2 - titleSize.width / 2, rowY + side + s, titleSize.width, titleSize.height});
  }
}

// Every size change leaves the panel closed, its arrow up and the dimming layer away.
void NewExportViewControllerIPad::makeGeneralRotationCorrections(const ui::Size& size) {
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  const double s = ExportLook::spacing(), bar = barHeight();
  layoutDestinationGrid(width, height);

  const ui::ImagePtr sample = ui::Image::imageNamed("export_gallery_normal.png");
  const double imageHeight = sample ? sample->size().height : 60;
  // The same row gap as the grid, so both status labels sit one row gap above the bottom bar.
  const int rowGap = static_cast<int>((height - 2 * bar - (3 * s + 3 * imageHeight + m_labelTextCenter->frame().size.height)) * 0.15);
  const ui::Size format = m_labelTextFormat->frame().size, sizeText = m_labelTextSize->frame().size;
  // The format label ends half a spacing left of centre and the size label starts half a spacing
  // right of it.
  m_labelTextFormat->setFrame({width / 2 - format.width - newExportIPadHalf(s), height - bar - rowGap - format.height,
                               format.width, format.height});
  m_labelTextSize->setFrame({width / 2.0 + newExportIPadHalf(s), height - bar - rowGap - sizeText.height, sizeText.width,
                             sizeText.height});

  // Putting the panel's top back at height - bar with its height kept is what closes it.
  m_bottomBackView->setFrame({0, height - bar, double(width), m_bottomBackView->frame().size.height});
  m_btnSaveOptions->setFrame({0, 0, double(width), bar});
  const ui::ImagePtr arrow = ui::Image::imageNamed("export_arrow_up");
  const double arrowWidth = arrow ? arrow->size().width : 0;
  // The image inset pushes the arrow to the right, 3 s from the right edge.
  m_btnSaveOptions->setImageEdgeInsets({0, width - 3 * s - arrowWidth, 0, 0});

  // Both choices put the save bar's top below the view's bottom edge; finishArrangement later sets
  // its final closed place.
  newExportIPadSetTop(*m_saveCurrentBackView, m_choices.jpegOptionsOn()
                                                  ? height + m_bottomBackView->frame().size.height - bar
                                                  : height - bar + getbotViewHeightWithoutJPEG());
  m_saveCurrentBackView->setFrame({m_saveCurrentBackView->frame().origin, {double(width), bar}});
  m_jpegOptionsView->setHidden(!m_choices.jpegOptionsOn());

  setSettingsArrow(true);
  m_btnLayerHideSettings->setHidden(true);
  m_btnLayerHideSettings->setBackgroundColor(ui::Color::clear());
}

double NewExportViewControllerIPad::measuredTextHeight() const {
  // The height of one 10-point line; the 1000-point width keeps the text on one line.
  return CustomLabel("some text", "Roboto-Light", 10, ui::Rect{0, 0, 100, 100}, 1000).frame().size.height;
}

// Headings beside controls of 60 % of the width.
void NewExportViewControllerIPad::makeToolMenuRotationNormal(const ui::Size& size) {
  // This flag is what isSmallArrangement reports.
  m_smallArrangement = false;
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  const double s = ExportLook::spacing(), bar = barHeight();
  const double textHeight = measuredTextHeight(), controlHeight = 0.65 * bar;
  const double sectionWidth = width - 6 * s;
  // Controls are right-aligned in sections inset 3 s on each side; with width 540 and s = 8,
  // sections are 492 wide and controls are 324 wide at x 168.
  const int controlWidth = static_cast<int>(0.6 * width);
  const std::pair<ui::View*, std::pair<CustomLabel*, ui::SegmentedControl*>> sections[] = {
      {m_fileFormatView, {m_labelFileFormat, m_formatSegmentView}},
      {m_fileSizeView, {m_labelFileSize, m_sizeSegmentView}},
      {m_jpegOptionsView, {m_labelJPEGSize, m_jpegSegmentView}}};
  // The sections are subviews of the panel, so tops count from the panel's top: below its bar,
  // then 2 s between sections.
  double top = bar + 2 * s;
  for (const auto& [section, parts] : sections) {
    auto [heading, control] = parts;
    // The section first: its controls stretch with it.
    section->setFrame({double(width / 2 - newExportIPadHalf(sectionWidth)), top, sectionWidth,
                       s / 2 + controlHeight + textHeight});
    control->setFrame({sectionWidth - controlWidth, 0, double(controlWidth), controlHeight});
    // Each heading is centred vertically on its control's height.
    heading->setFrame({0, controlHeight / 2 - heading->frame().size.height / 2, heading->frame().size.width,
                       heading->frame().size.height});
    top = section->frame().maxY() + 2 * s;
  }
  // The size labels go under the size control and span its width.
  placeSizeLabels(sectionWidth - controlWidth, controlWidth, m_sizeSegmentView->frame().maxY() + s / 2);
  finishArrangement(width, height);
}

// Headings above full-width controls.
void NewExportViewControllerIPad::makeToolMenuRotationSmall(const ui::Size& size) {
  m_smallArrangement = true;
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  const double s = ExportLook::spacing(), bar = barHeight();
  const double textHeight = measuredTextHeight(), controlHeight = 0.65 * bar;
  const double sectionWidth = width - 6 * s;
  // A heading, a 1.5 s gap, the control, and room for a text line; all three sections get this
  // same height.
  const int sectionHeight =
      static_cast<int>(1.5 * s + s / 2 + controlHeight + textHeight + m_labelFileFormat->frame().size.height);
  const double x = width / 2 - newExportIPadHalf(sectionWidth);
  // The sections first: their controls stretch with them.
  m_fileFormatView->setFrame({x, bar + 2 * s, sectionWidth, double(sectionHeight)});
  m_fileSizeView->setFrame({x, bar + 4 * s + sectionHeight, sectionWidth, double(sectionHeight)});
  m_jpegOptionsView->setFrame({x, bar + 6 * s + 2 * sectionHeight, sectionWidth, double(sectionHeight)});
  for (auto [heading, control] : {std::pair{m_labelFileFormat, m_formatSegmentView},
                                  std::pair{m_labelFileSize, m_sizeSegmentView},
                                  std::pair{m_labelJPEGSize, m_jpegSegmentView}}) {
    heading->setFrame({{0, 0}, heading->frame().size});
    control->setFrame({0, 1.5 * s + heading->frame().size.height, sectionWidth, controlHeight});
  }
  // In this arrangement the size labels span the full section width.
  placeSizeLabels(0, sectionWidth, m_sizeSegmentView->frame().maxY() + s / 2);
  finishArrangement(width, height);
}

void NewExportViewControllerIPad::finishArrangement(int width, int height) {
  const double s = ExportLook::spacing(), bar = barHeight();
  // The bar, 2 s above each of the three sections and s below the last, so 7 s in all. The JPEG
  // section is counted even when it is hidden.
  const double panelHeight = bar + 7 * s + m_fileFormatView->frame().size.height + m_fileSizeView->frame().size.height +
                             m_jpegOptionsView->frame().size.height;
  // The panel's top stays at height - bar, so it remains closed with only its bar showing.
  m_bottomBackView->setFrame({0, height - bar, double(width), panelHeight});
  newExportIPadSetTop(*m_saveCurrentBackView, closedSaveBarTop(view().frame().size.height));
  m_jpegOptionsView->setHidden(!m_choices.jpegOptionsOn());
  setLabelsSizeFormatText(width, height);
}
