// The retouching article: its three sections, their rows measured with one prototype cell, and the
// headers of the sections with pictures.
#include "Retouch/Help/AboutRetouching.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/ui/Image.h"

#include <limits>

namespace {

// The English texts are the keys of the localised strings.
constexpr const char* kAboutRetouchingOverview =
    "Retouching is making changes to a photo to improve it, and removing unwanted content is its "
    "most common task. In the days of film, objects were painted over by hand on the print or the "
    "negative, which took skill and hours of work. Digital editing made it simple: today anyone can "
    "do it in a few taps.\n\nWith Mendora you can remove:\n• wires, posts and power lines;\n• breaks "
    "and scratches;\n• photobombers;\n• pimples and blemishes;\n• human-made objects such as street "
    "signs.\n\nRemoving what distracts the eye improves the composition of a photo. Depending on the "
    "picture, it can take from a couple of minutes to much longer.\n\nMendora has two kinds of tools "
    "for it: automatic and manual.";
constexpr const char* kAboutRetouchingAutomatic =
    "With automatic retouching, all you do is select the area you want to get rid of, and the "
    "program fills it with content taken from its surroundings. It is quick and works best for small "
    "objects on a uniform background, such as a wire across the sky. Large areas on complex "
    "backgrounds may need manual retouching.";
constexpr const char* kAboutRetouchingManual =
    "One of the most widely used manual retouching tools is Clone Stamp. It copies pixels from a "
    "source area onto a destination area. Use it to remove defects that automatic retouching cannot "
    "handle, or to duplicate objects in a photo.";

// One section of the article's source table. Null picture names mean the section shows text only,
// and setData then leaves those keys out of the section's dictionary.
struct AboutRetouchingSection {
  const char* titleKey;
  const char* descriptionKey;
  const char* beforeImageName;
  const char* afterImageName;
};

// The order here is the table's section order: index 0 is the overview, which has no pictures and,
// in heightForHeader and viewForHeader, no header.
constexpr AboutRetouchingSection kAboutRetouchingSections[] = {
    {"Overview", kAboutRetouchingOverview, nullptr, nullptr},
    {"Automatic Retouching", kAboutRetouchingAutomatic, "before_automatic.jpg", "after_automatic.jpg"},
    {"Manual Retouching", kAboutRetouchingManual, "before_manual.jpg", "after_manual.jpg"},
};

// The value of the key in the section's dictionary, empty when absent.
const std::string& aboutRetouchingValue(const std::map<std::string, std::string>& section, const std::string& key) {
  // Static so that the returned reference stays valid after the call; an absent key yields this
  // empty string without inserting anything into the const map.
  static const std::string kNone;
  const auto found = section.find(key);
  return found == section.end() ? kNone : found->second;
}

}  // namespace

AboutRetouching::AboutRetouching(ui::TableViewStyle style) : HelpArticleTable(style) {}

void AboutRetouching::setData() {
  // Clearing first makes a repeated call rebuild the same three sections instead of appending
  // duplicates. Titles and dictionaries stay index-aligned, with one pair added per loop pass.
  _sectionsTitleArray.clear();
  _sectionsArray.clear();
  for (const AboutRetouchingSection& section : kAboutRetouchingSections) {
    _sectionsTitleArray.push_back(helpLocalized(section.titleKey));
    std::map<std::string, std::string>& entry = _sectionsArray.emplace_back();
    entry["description"] = helpLocalized(section.descriptionKey);
    if (section.beforeImageName) entry["beforeImageName"] = section.beforeImageName;
    if (section.afterImageName) entry["afterImageName"] = section.afterImageName;
  }
}

void AboutRetouching::configureCell(CustomTextWithImagesCell& cell, const ui::IndexPath& indexPath) {
  // at throws std::out_of_range for a section past the data, as when a row is asked for before
  // setData has filled it.
  const std::map<std::string, std::string>& section = _sectionsArray.at(indexPath.section);
  cell.descriptionLabel()->setText(aboutRetouchingValue(section, "description"));
  const std::string& beforeName = aboutRetouchingValue(section, "beforeImageName");
  // An empty name skips the lookup altogether, so the overview's section never asks for an image.
  ui::ImagePtr before = beforeName.empty() ? nullptr : ui::Image::imageNamed(beforeName);
  // Both pictures are set or both cleared, decided by the before image alone. A dequeued cell that
  // last showed a section with pictures would otherwise keep them when it is configured for the
  // overview.
  if (before) {
    cell.beforeImageView()->setImage(std::move(before));
    cell.afterImageView()->setImage(ui::Image::imageNamed(aboutRetouchingValue(section, "afterImageName")));
  } else {
    cell.beforeImageView()->setImage(nullptr);
    cell.afterImageView()->setImage(nullptr);
  }
  prototypeCell().setNeedsLayout();
}

CustomTextWithImagesCell& AboutRetouching::prototypeCell() {
  // Created on first use and then kept, so every height is measured with the same cell instead of
  // dequeuing one per row.
  if (m_prototypeCell == nullptr) m_prototypeCell = dequeueCell<CustomTextWithImagesCell>(kCellIdentifier);
  return *m_prototypeCell;
}

// Counts the titles, so the table has no sections before setData has run.
int AboutRetouching::numberOfSections(ui::TableView&) { return static_cast<int>(_sectionsTitleArray.size()); }

int AboutRetouching::numberOfRows(ui::TableView&, int) { return 1; }

std::unique_ptr<ui::TableViewCell> AboutRetouching::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  std::unique_ptr<CustomTextWithImagesCell> cell = dequeueCell<CustomTextWithImagesCell>(kCellIdentifier);
  configureCell(*cell, indexPath);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

double AboutRetouching::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  CustomTextWithImagesCell& cell = prototypeCell();
  // The prototype is filled with the row's own text and pictures before measuring, so the height
  // follows the description's length and whether the section has pictures.
  configureCell(cell, indexPath);
  return measuredHeight(cell);
}

// The smallest positive height: the overview has no header.
double AboutRetouching::heightForHeader(ui::TableView&, int section) {
  return section == 0 ? std::numeric_limits<double>::min() : kHeaderHeight;
}

std::unique_ptr<ui::View> AboutRetouching::viewForHeader(ui::TableView&, int section) {
  // The overview gets no header view, matching the minimal height heightForHeader gives section 0.
  // Other sections get a header built from their localised title.
  if (section == 0) return nullptr;
  return makeSectionHeader(_sectionsTitleArray.at(section));
}
