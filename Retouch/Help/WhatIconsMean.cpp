// The tool-icon help's content, its rows measured with one prototype cell, its section headers.
#include "Retouch/Help/WhatIconsMean.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/ui/Image.h"

namespace {

// Rows here hold untranslated keys. setData turns the titles and descriptions into translated
// copies kept in the members and leaves image names as they are.
struct WhatIconsMeanSection {
  const char* titleKey;
  std::vector<WhatIconsMean::Row> rows;
};

// The English texts are the keys of the localised strings.
std::vector<WhatIconsMeanSection> whatIconsMeanContent() {
  // Six sections of 4, 5, 4, 3, 3 and 4 rows, in table order. Several sections reuse the same
  // brush, eraser and settings icons.
  return {
      {"Home Screen",
       {{"app_tools_open.png", "Albums", "Select a photo from your photo collection."},
        {"app_tools_tutorials.png", "Tutorials", "Read or watch guidelines on the app usage."},
        {"app_tools_continue.png", "Continue", "Return to where you left off when editing a photo last time."},
        {"app_tools_info.png", "Info",
         "Learn what's new in the current version of Mendora; contact us to report a problem, leave feedback, or "
         "get assistance with the app."}}},
      {"Top Panel",
       {{"home_quick_active.png", "Home", "Go back to the first screen."},
        {"undo_quick_active.png", "Undo", "Navigate one action backward."},
        {"redo_quick_active.png", "Redo", "Navigate one action forward."},
        {"original_quick_active.png", "Show Original", "View the original you started with."},
        {"export_quick_active.png", "Export",
         "Store the result in your Camera Roll, copy to a clipboard, open in other apps, email it, or share on "
         "social networks."}}},
      {"Object Removal_short",
       {{"brush_quick_active.png", "Brush", "Mark small areas and details."},
        {"lasso_quick_active.png", "Lasso", "Mark large areas."},
        {"eraser_quick_active.png", "Eraser", "Unmark overmarked areas."},
        {"menu_settings_quick_active.png", "Settings", "Adjust the size of Brush and Eraser."}}},
      {"Quick Repair",
       {{"brush_quick_active.png", "Quick Brush", "Mark content to get rid of it in seconds."},
        {"spots_quick_active.png", "Blemish Remover", "Tap a minor imperfection to immediately remove it."},
        {"menu_settings_quick_active.png", "Settings", "Adjust the size of Quick Brush."}}},
      {"Line Removal_short",
       {{"mark_line_quick_active.png", "Line Remover", "Mark a whole line."},
        {"mark_segment_quick_active.png", "Segment Remover", "Mark a part of a line."},
        {"menu_settings_quick_active.png", "Settings", "Set Line Thickness to Thin, Medium, or Thick."}}},
      {"Clone Stamp",
       {{"brush_quick_active.png", "Brush", "Replace one area of an image with another one."},
        {"eraser_quick_active.png", "Eraser", "Remove what has just been copied."},
        {"stamp_no_mirror_quick_active.png", "Mirroring",
         "Flip a source area so that you can clone in the opposite direction."},
        {"menu_settings_quick_active.png", "Settings", "Adjust the size, hardness, and opacity of Brush and Eraser."}}},
  };
}

}  // namespace

WhatIconsMean::WhatIconsMean(ui::TableViewStyle style) : HelpArticleTable(style) {}

void WhatIconsMean::setData() {
  // Both arrays are emptied first, so a second call rebuilds the content instead of appending to
  // it. Their indices stay aligned: section k's title is at k in one array and its rows are at k
  // in the other.
  m_sectionsTitleArray.clear();
  m_sectionsArray.clear();
  for (const WhatIconsMeanSection& section : whatIconsMeanContent()) {
    m_sectionsTitleArray.push_back(helpLocalized(section.titleKey));
    // emplace_back returns the new inner vector, so the rows are appended to it in place.
    std::vector<Row>& rows = m_sectionsArray.emplace_back();
    for (const Row& row : section.rows)
      rows.push_back({row.imageName, helpLocalized(row.title), helpLocalized(row.description)});
  }
}

// Both the displayed cells and the measuring prototype go through here, so they show the same
// texts. at() throws for an index path outside the data.
void WhatIconsMean::configureCell(CustomToolDescIconCell& cell, const ui::IndexPath& indexPath) const {
  const Row& row = m_sectionsArray.at(indexPath.section).at(indexPath.row);
  cell.nameLabel().setText(row.title);
  cell.descriptionLabel().setText(row.description);
  cell.iconImageView().setImage(ui::Image::imageNamed(row.imageName));
}

CustomToolDescIconCell& WhatIconsMean::prototypeCell() {
  // Dequeued once and kept, never handed to the table; it exists only to be filled and measured.
  if (m_prototypeCell == nullptr) m_prototypeCell = dequeueCell<CustomToolDescIconCell>(KCellIdentifier);
  return *m_prototypeCell;
}

// Counted from the titles array, which setData keeps the same length as the rows array.
int WhatIconsMean::numberOfSections(ui::TableView&) { return static_cast<int>(m_sectionsTitleArray.size()); }

int WhatIconsMean::numberOfRows(ui::TableView&, int section) {
  return static_cast<int>(m_sectionsArray.at(section).size());
}

std::unique_ptr<ui::TableViewCell> WhatIconsMean::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // Each row gets a fresh cell, and the rows show no highlight when touched.
  std::unique_ptr<CustomToolDescIconCell> cell = dequeueCell<CustomToolDescIconCell>(KCellIdentifier);
  configureCell(*cell, indexPath);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

// Row heights follow the text: the prototype is filled with this row's title and description and
// then measured, so a long description gives a taller row. Each call overwrites whatever the
// prototype held before.
double WhatIconsMean::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  CustomToolDescIconCell& cell = prototypeCell();
  configureCell(cell, indexPath);
  return measuredHeight(cell);
}

// Every section header has the same height, whatever its title.
double WhatIconsMean::heightForHeader(ui::TableView&, int) { return kHeaderHeight; }

std::unique_ptr<ui::View> WhatIconsMean::viewForHeader(ui::TableView&, int section) {
  // at() throws for a section past the titles setData built.
  return makeSectionHeader(m_sectionsTitleArray.at(section));
}
