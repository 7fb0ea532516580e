// The rows, strips, captions and checks the older tutorial screens share.
#include "Retouch/Help/OlderTutorialLayout.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The smallest number of rows each section needs.
constexpr size_t kOlderTutorialRowsNeeded[OlderTutorialLayout::kSectionCount] = {1, OlderTutorialLayout::kStepRowCount,
                                                                                 1, 1};

// Builds an identifier like "cell 1-2" for section 1, row 2, so a cell the table hands back was
// last used at this same index path.
std::string olderTutorialReuseIdentifier(const ui::IndexPath& indexPath) {
  return "cell " + std::to_string(indexPath.section) + "-" + std::to_string(indexPath.row);
}

}  // namespace

// The section count is checked first, so the loop's reads of content[0] to content[3] stay in
// range. It stops at the first short section. Extra sections, or rows beyond the minimum, pass.
bool OlderTutorialLayout::hasExpectedShape(const TutorialContent& content) {
  if (content.size() < kSectionCount) {
    ALGOTEST_LOG_ERROR("An older tutorial needs %zu sections, the content has %zu: showing nothing", kSectionCount,
                       content.size());
    return false;
  }
  for (size_t section = 0; section < kSectionCount; ++section) {
    // For example, a steps section with three rows fails here, because section 1 needs
    // kStepRowCount, which is 4.
    if (content[section].size() < kOlderTutorialRowsNeeded[section]) {
      ALGOTEST_LOG_ERROR("Section %zu of an older tutorial needs %zu rows, the content has %zu: showing nothing",
                         section, kOlderTutorialRowsNeeded[section], content[section].size());
      return false;
    }
  }
  return true;
}

const std::string& OlderTutorialLayout::text(const TutorialRecord& record, const char* key) {
  // A reference has to outlive the call, so every missing key gets this one function-local static
  // empty string.
  static const std::string kNone;
  const auto found = record.find(key);
  return found == record.end() ? kNone : found->second.stringValue();
}

// An empty name skips the lookup, and a lookup that finds no image gives a zero size.
ui::Size OlderTutorialLayout::pictureSize(const std::string& name) {
  const ui::ImagePtr picture = name.empty() ? nullptr : ui::Image::imageNamed(name);
  return picture ? picture->size() : ui::Size{};
}

// Measures by building a throwaway label that starts 0 high and wraps at the frame's width, then
// reading back the height it takes. The point size is cut to a whole number, so 14.5 measures as
// 14.
double OlderTutorialLayout::textHeight(const std::string& text, const ui::Font& font, const ui::Rect& frame) {
  return CustomLabel(text, font.fontName(), int(font.pointSize()), frame, float(frame.size.width)).frame().size.height;
}

// The label is built the same way textHeight measures one, so a made label's height matches the
// measured height for the same text, font and width.
std::unique_ptr<CustomLabel> OlderTutorialLayout::makeLabel(const std::string& text, const ui::Font& font,
                                                            const ui::Point& origin, double wrapWidth) {
  auto label = std::make_unique<CustomLabel>(text, font.fontName(), int(font.pointSize()),
                                             ui::Rect{origin.x, origin.y, wrapWidth, 0}, float(wrapWidth));
  label->setTextColor(ui::Color::white());
  return label;
}

// Without an application or a window, the profile's sides come back as given, unswapped. Otherwise
// they are ordered by orientation: a 768 by 1024 profile gives 1024 by 768 in landscape.
ui::Rect OlderTutorialLayout::getScreenSize() {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  const ui::Application* application = ui::Application::sharedApplication();
  if (!application || !application->window()) return {0, 0, profile.screenWidth, profile.screenHeight};
  const double shorter = std::min(profile.screenWidth, profile.screenHeight);
  const double longer = std::max(profile.screenWidth, profile.screenHeight);
  return ui::isLandscape(currentOrientation()) ? ui::Rect{0, 0, longer, shorter} : ui::Rect{0, 0, shorter, longer};
}

double OlderTutorialLayout::screenScale() { return SysInfo::sharedInfo().deviceProfile().scale; }

ui::InterfaceOrientation OlderTutorialLayout::currentOrientation() { return helpWindowOrientation(); }

// For example, a 1024 by 768 frame in portrait gives 768 by 1024.
ui::Size OlderTutorialLayout::sizeForOrientation(const ui::Rect& viewFrame, ui::InterfaceOrientation orientation) {
  const double shorter = std::min(viewFrame.size.width, viewFrame.size.height);
  const double longer = std::max(viewFrame.size.width, viewFrame.size.height);
  return ui::isLandscape(orientation) ? ui::Size{longer, shorter} : ui::Size{shorter, longer};
}

// The first width is the normal image's width, or 0 without it. sizeToFit then works out the real
// size. The image's right inset and the title's left inset of 10 each put space between the
// chevron and the title. The moved callback runs on touch up inside.
std::unique_ptr<ui::Button> OlderTutorialLayout::makeBackButton(double x, double height, std::function<void()> back,
                                                                const std::string& fontName) {
  const ui::ImagePtr normal = ui::Image::imageNamed(kBackNormal);
  auto button = std::make_unique<ui::Button>(ui::Rect{x, 0, normal ? normal->size().width : 0, height});
  button->setImage(normal, ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(kBackActive), ui::kControlStateHighlighted);
  button->setTitle(kBackTitle, ui::kControlStateNormal);
  button->titleLabel().setFont(ui::Font::fontWithName(fontName, kBackFontSize).value_or(ui::Font::systemFont(kBackFontSize)));
  button->setTitleColor(backTitleColor(), ui::kControlStateNormal);
  button->setTitleColor(backHighlightedColor(), ui::kControlStateHighlighted);
  button->setBackgroundColor(ui::Color::clear());
  button->setImageEdgeInsets({0, 0, 0, kBackInset});
  button->setTitleEdgeInsets({0, kBackInset, 0, 0});
  button->sizeToFit();
  const ui::Rect fitted = button->frame();
  // The origin is cut to whole points and the fitted width grows by 10, so 60 becomes 70. The
  // height is reset to the one passed in, whatever sizeToFit chose.
  button->setFrame({std::trunc(fitted.origin.x), std::trunc(fitted.origin.y), fitted.size.width + kBackInset, height});
  button->addTarget(button.get(), [back = std::move(back)](ui::Control&) { back(); }, ui::kControlEventTouchUpInside);
  return button;
}

// The fill functions add subviews and background views without removing earlier ones. A dequeued
// cell is therefore stripped of added content, its tag and both background views, or labels from
// its last use would stack up. A new cell and a reused cell both end with no selection style.
std::unique_ptr<ui::TableViewCell> OlderTutorialLayout::clearedCell(ui::TableView& table, const ui::IndexPath& indexPath) {
  const std::string identifier = olderTutorialReuseIdentifier(indexPath);
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(identifier);
  if (!cell) {
    cell = std::make_unique<ui::TableViewCell>(identifier);
  } else {
    cell->removeAddedContent();
    cell->setTag(0);
    cell->setBackgroundView(nullptr);
    cell->setSelectedBackgroundView(nullptr);
  }
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

// Both labels are first made at y 0 only to learn their heights. The pair is then centred with a
// 10-point gap between them. For example, a row 100 high with heights 20 and 30 gives top (100 -
// 60) / 2 = 20, so the small title sits at y 20 and the name at y 50. The labels wrap at the
// view's width less 66, which leaves 33 on each side. Content taller than the row gives a negative
// top.
void OlderTutorialLayout::fillBannerCell(ui::TableViewCell& cell, const TutorialRecord& record, double rowHeight,
                                         double viewWidth, double smallSize, double nameSize, bool stretched) {
  auto picture = std::make_unique<ui::ImageView>(ui::Image::imageNamed(text(record, kPicture)));
  picture->setContentMode(stretched ? ui::ContentMode::ScaleToFill : ui::ContentMode::Center);
  // A centred picture narrower than the row leaves the table's grey beside it.
  cell.setBackgroundColor(tableColor());
  cell.setBackgroundView(std::move(picture));
  const double wrap = viewWidth - kTextMargins;
  auto small = makeLabel(text(record, kFirstTitle), ui::Font::systemFont(smallSize), {kTextX, 0}, wrap);
  auto name = makeLabel(text(record, kDescription), ui::Font::systemFont(nameSize), {kTextX, 0}, wrap);
  const double smallHeight = small->frame().size.height, nameHeight = name->frame().size.height;
  const double top = (rowHeight - (smallHeight + kBannerGap + nameHeight)) / 2;
  small->setFrame({{kTextX, top}, small->frame().size});
  name->setFrame({{kTextX, top + smallHeight + kBannerGap}, name->frame().size});
  cell.contentView().addSubview(std::move(small));
  cell.contentView().addSubview(std::move(name));
}

// The title sits at y 15, and the text starts 5 below the title's measured height. stepRowHeight
// measures this same layout, so the two must change together.
void OlderTutorialLayout::fillStepCell(ui::TableViewCell& cell, const TutorialRecord& record, double rowHeight,
                                       double tableWidth, const ui::Font& titleFont, const ui::Font& textFont) {
  cell.setBackgroundColor(tableColor());
  const double wrap = tableWidth - kTextMargins;
  auto title = makeLabel(text(record, kFirstTitle), titleFont, {kTextX, kStepTitleY}, wrap);
  const double textY = kStepTitleY + title->frame().size.height + kStepGap;
  cell.contentView().addSubview(std::move(title));
  cell.contentView().addSubview(makeLabel(text(record, kDescription), textFont, {kTextX, textY}, wrap));
  cell.contentView().addSubview(makeRowLine(rowHeight, tableWidth));
}

// Adds the title's height, a gap of 5, the text's height and 30. The 30 covers the title's top of
// 15 and leaves 15 below the text. For example, heights of 20 and 40 give a row of 95.
double OlderTutorialLayout::stepRowHeight(const TutorialRecord& record, double tableWidth, const ui::Font& titleFont,
                                          const ui::Font& textFont) {
  const ui::Rect frame{0, 0, tableWidth - kTextMargins, 0};
  return textHeight(text(record, kFirstTitle), titleFont, frame) + kStepGap +
         textHeight(text(record, kDescription), textFont, frame) + kStepExtra;
}

// Adds the bold title's height to 15 above and 15 below, so a title 17 high gives 47. makeHeader
// sizes its view with this same value.
double OlderTutorialLayout::headerHeight(const std::string& title, double viewWidth) {
  return textHeight(title, ui::Font::boldSystemFont(kHeaderFontSize), {0, 0, viewWidth - kTextMargins, 0}) +
         2 * kHeaderTitleY;
}

std::unique_ptr<ui::View> OlderTutorialLayout::makeHeader(const std::string& title, double viewWidth) {
  auto header = std::make_unique<ui::View>(ui::Rect{0, 0, viewWidth, headerHeight(title, viewWidth)});
  header->setBackgroundColor(tableColor());
  header->addSubview(
      makeLabel(title, ui::Font::boldSystemFont(kHeaderFontSize), {kTextX, kHeaderTitleY}, viewWidth - kTextMargins));
  return header;
}

// Each label is measured, then centred vertically. The separator starts at 33 + the small title's
// width + 33 and is as wide as its picture, or 0 without one. The name starts at 33 + that width +
// 66. With a small title 80 wide, the separator is at 146 and the name at 179. Both labels wrap at
// the view's width less 66, whatever their x. The flexible right, top and bottom margins keep them
// at the left and in proportion vertically as the strip resizes.
std::unique_ptr<ui::ImageView> OlderTutorialLayout::makeTitleStrip(const TutorialRecord& title, const ui::Rect& frame,
                                                                   double viewWidth, const TitleStripLook& look) {
  auto strip = std::make_unique<ui::ImageView>(ui::Image::imageNamed(text(title, kPicture)));
  strip->setFrame(frame);
  const double height = frame.size.height, wrap = viewWidth - kTextMargins;
  constexpr unsigned kMargins = ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin |
                                ui::kAutoresizingFlexibleBottomMargin;
  auto small = makeLabel(text(title, kFirstTitle), ui::Font::systemFont(look.smallSize), {kTextX, 0}, wrap);
  const ui::Size smallSize = small->frame().size;
  small->setFrame({{kTextX, (height - smallSize.height) / 2}, smallSize});
  small->setAutoresizingMask(kMargins);

  // separatorSpan must hold a callable: calling an empty std::function throws
  // std::bad_function_call.
  const auto [separatorY, separatorHeight] = look.separatorSpan(height);
  auto separator = std::make_unique<ui::ImageView>(ui::Image::imageNamed(kSeparator));
  separator->setFrame({kTextX + smallSize.width + kTextX, separatorY, pictureSize(kSeparator).width, separatorHeight});
  separator->setAutoresizingMask(kMargins);

  const double nameX = kTextX + smallSize.width + kTextMargins;
  auto name = makeLabel(text(title, kDescription), ui::Font::systemFont(look.nameSize), {nameX, 0}, wrap);
  const ui::Size nameSize = name->frame().size;
  name->setFrame({{nameX, (height - nameSize.height) / 2}, nameSize});
  name->setAutoresizingMask(kMargins);

  strip->addSubview(std::move(small));
  strip->addSubview(std::move(separator));
  strip->addSubview(std::move(name));
  return strip;
}

// The strip is added before the label, so the caption draws on top of it. The strip runs from the
// top and is as high as the label plus pad: a label 20 high with pad 10 gives 30. It takes no
// touches, so they reach the picture. The label's frame is reset to the full caption width,
// keeping its measured height.
CustomLabel* OlderTutorialLayout::addCaption(ui::View& picture, const std::string& caption, double fontSize, double pad) {
  constexpr double kCaptionX = 15, kCaptionY = 5;
  const double width = picture.bounds().size.width;
  auto label = makeLabel(caption, ui::Font::boldSystemFont(fontSize), {kCaptionX, kCaptionY}, width - 2 * kCaptionX);
  label->setFrame({kCaptionX, kCaptionY, width - 2 * kCaptionX, label->frame().size.height});
  label->setTag(kCaptionTag);
  label->setTextAlignment(ui::TextAlignment::Left);
  auto strip = std::make_unique<ui::View>(ui::Rect{0, 0, width, label->frame().size.height + pad});
  strip->setBackgroundColor(ui::Color::black().withAlpha(kCaptionStripAlpha));
  strip->setUserInteractionEnabled(false);
  picture.addSubview(std::move(strip));
  return static_cast<CustomLabel*>(picture.addSubview(std::move(label)));
}

// One label serves both captions. Its text alignment moves it to the side of the picture that the
// text names.
void OlderTutorialLayout::showCaption(ui::Label& caption, const std::string& text, bool after) {
  caption.setText(text);
  caption.setTextAlignment(after ? ui::TextAlignment::Right : ui::TextAlignment::Left);
}

// The line is 1 point high at y rowHeight - 1, so it lies inside the row's bottom edge.
std::unique_ptr<ui::View> OlderTutorialLayout::makeRowLine(double rowHeight, double width) {
  auto line = std::make_unique<ui::View>(ui::Rect{0, rowHeight - 1, width, 1});
  line->setBackgroundColor(stepLineColor());
  return line;
}

// The table starts below the bar and takes the rest of the height: a view 1024 high with a
// 44-point bar gives a table 980 high at y 44. Separators are off because step rows draw their own
// lines.
std::unique_ptr<ui::TableView> OlderTutorialLayout::makeTableBelowBar(const ui::Size& viewSize, double barHeight) {
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, barHeight, viewSize.width, viewSize.height - barHeight});
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorColor(std::nullopt);
  table->setShowsVerticalScrollIndicator(false);
  table->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  return table;
}
