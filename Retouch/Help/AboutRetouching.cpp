// The retouching article: its three sections, their rows measured with one prototype cell, and the
// headers of the sections with pictures.
#include "Retouch/Help/AboutRetouching.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ContentSizeCategory.h"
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

struct AboutRetouchingSection {
  const char* titleKey;
  const char* descriptionKey;
  const char* beforeImageName;
  const char* afterImageName;
};

constexpr AboutRetouchingSection kAboutRetouchingSections[] = {
    {"Overview", kAboutRetouchingOverview, nullptr, nullptr},
    {"Automatic Retouching", kAboutRetouchingAutomatic, "before_automatic.jpg", "after_automatic.jpg"},
    {"Manual Retouching", kAboutRetouchingManual, "before_manual.jpg", "after_manual.jpg"},
};

// The value of the key in the section's dictionary, empty when absent.
const std::string& aboutRetouchingValue(const std::map<std::string, std::string>& section, const std::string& key) {
  static const std::string kNone;
  const auto found = section.find(key);
  return found == section.end() ? kNone : found->second;
}

}  // namespace

AboutRetouching::AboutRetouching(ui::TableViewStyle style) : m_style(style) {}

AboutRetouching::~AboutRetouching() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

ui::TableView& AboutRetouching::tableView() { return static_cast<ui::TableView&>(view()); }

void AboutRetouching::loadView() { setView(std::make_unique<ui::TableView>(ui::Rect{}, m_style)); }

void AboutRetouching::viewDidLoad() {
  CustomViewController::viewDidLoad();
  setData();
  ui::TableView& table = tableView();
  // The cells draw their own hairlines.
  table.setSeparatorColor(std::nullopt);
  table.setBackgroundColor(ui::Color::rgb(244, 244, 244));
  table.setDataSource(this);
  table.setTableDelegate(this);
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kContentSizeCategoryDidChangeNotification,
      [this](const platform::Notification&) { tableView().reloadData(); });
  addBackAndDoneBtn(*this, "Info", [this] { DismissController(); });
  table.reloadData();
}

void AboutRetouching::viewWillLayoutSubviews() {
  CustomViewController::viewWillLayoutSubviews();
  // A row's height depends on the width: before the table lays its rows out at a new width, they
  // are measured again.
  const double width = tableView().bounds().size.width;
  if (width == m_measuredWidth) return;
  m_measuredWidth = width;
  tableView().reloadData();
}

void AboutRetouching::DismissController() { dismissHelpPresentation(*this); }

void AboutRetouching::setData() {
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
  const std::map<std::string, std::string>& section = _sectionsArray.at(indexPath.section);
  cell.descriptionLabel()->setText(aboutRetouchingValue(section, "description"));
  const std::string& beforeName = aboutRetouchingValue(section, "beforeImageName");
  ui::ImagePtr before = beforeName.empty() ? nullptr : ui::Image::imageNamed(beforeName);
  if (before) {
    cell.beforeImageView()->setImage(std::move(before));
    cell.afterImageView()->setImage(ui::Image::imageNamed(aboutRetouchingValue(section, "afterImageName")));
  } else {
    cell.beforeImageView()->setImage(nullptr);
    cell.afterImageView()->setImage(nullptr);
  }
  prototypeCell().setNeedsLayout();
}

std::unique_ptr<CustomTextWithImagesCell> AboutRetouching::dequeueCell(ui::TableView& table) {
  std::unique_ptr<ui::TableViewCell> reused = table.dequeueReusableCell(kCellIdentifier);
  if (dynamic_cast<CustomTextWithImagesCell*>(reused.get()) != nullptr)
    return std::unique_ptr<CustomTextWithImagesCell>(static_cast<CustomTextWithImagesCell*>(reused.release()));
  return std::make_unique<CustomTextWithImagesCell>(kCellIdentifier);
}

CustomTextWithImagesCell& AboutRetouching::prototypeCell() {
  if (m_prototypeCell == nullptr) m_prototypeCell = dequeueCell(tableView());
  return *m_prototypeCell;
}

int AboutRetouching::numberOfSections(ui::TableView&) { return static_cast<int>(_sectionsTitleArray.size()); }

int AboutRetouching::numberOfRows(ui::TableView&, int) { return 1; }

std::unique_ptr<ui::TableViewCell> AboutRetouching::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  std::unique_ptr<CustomTextWithImagesCell> cell = dequeueCell(table);
  configureCell(*cell, indexPath);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

double AboutRetouching::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  CustomTextWithImagesCell& cell = prototypeCell();
  configureCell(cell, indexPath);
  cell.setBounds({0, 0, table.bounds().size.width, cell.bounds().size.height});
  cell.setNeedsLayout();
  cell.layoutIfNeeded();
  cell.setNeedsLayout();
  return cell.getTotalContentHeight();
}

// The smallest positive height: the overview has no header, no section a footer.
double AboutRetouching::heightForHeader(ui::TableView&, int section) {
  return section == 0 ? std::numeric_limits<double>::min() : kHeaderHeight;
}

double AboutRetouching::heightForFooter(ui::TableView&, int) { return std::numeric_limits<double>::min(); }

std::unique_ptr<ui::View> AboutRetouching::viewForHeader(ui::TableView&, int section) {
  if (section == 0) return nullptr;
  const double width = view().bounds().size.width;
  auto header = std::make_unique<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::clear());
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto label = std::make_unique<ui::Label>(
      ui::Rect{kHeaderLeft, static_cast<double>(static_cast<int>(kHeaderHeight / 2.5)), width - kHeaderLeft,
               kHeaderHeight / 2});
  label->setText(style.look.titleCase(_sectionsTitleArray.at(section)));
  label->setFont(style.font(kHeaderFontSize));
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setTextColor(ui::Color::rgb(162, 161, 161));
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleRightMargin);
  header->addSubview(std::move(label));
  return header;
}
