// The pieces the two older step-by-step tutorial screens (phone and tablet) build alike.
#pragma once

#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>

// The older tutorials' content has four sections: the title banner, the steps (the fourth is the
// sample-usage text that introduces the before/after picture), the before/after captions and
// pictures, and the next-tutorial banner. Texts are shown as the content gives them.
struct OlderTutorialLayout {
  static constexpr size_t kTitleSection = 0;
  static constexpr size_t kStepsSection = 1;
  static constexpr size_t kBeforeAfterSection = 2;
  static constexpr size_t kNextSection = 3;
  static constexpr size_t kSampleUsageRow = 3;
  static constexpr size_t kSectionCount = 4;
  static constexpr size_t kStepRowCount = 4;

  static constexpr const char* kFirstTitle = "firstTitle";
  static constexpr const char* kDescription = "description";
  static constexpr const char* kPicture = "bgImageViewName";
  static constexpr const char* kSelectedPicture = "bgImageViewSelectedName";
  static constexpr const char* kActiveTitle = "activeTitle";
  static constexpr const char* kSectionTitle = "sectionTitle";

  static constexpr const char* kBackNormal = "tutorial_back_normal";
  static constexpr const char* kBackActive = "tutorial_back_active";
  static constexpr const char* kSeparator = "tutorial_separator";
  static constexpr const char* kBackTitle = "Back";
  static constexpr double kBackFontSize = 16;
  static constexpr double kBackInset = 10;

  static constexpr int kCaptionTag = 10;
  static constexpr double kTextX = 33;
  static constexpr double kTextMargins = 66;
  static constexpr double kBannerGap = 10;
  static constexpr double kStepTitleY = 15;
  static constexpr double kStepGap = 5;
  static constexpr double kStepExtra = 30;
  static constexpr double kHeaderTitleY = 15;
  static constexpr double kHeaderFontSize = 14;
  static constexpr double kCaptionStripAlpha = 0.5;

  static ui::Color tableColor() { return ui::Color::rgb(58, 58, 58); }
  static ui::Color stepLineColor() { return ui::Color::rgb(86, 86, 86, 0.5); }
  static ui::Color panelColor() { return ui::Color::rgb(26, 30, 32); }
  static ui::Color backTitleColor() { return ui::Color::rgb(120, 125, 128); }
  static ui::Color backHighlightedColor() { return ui::Color::rgb(75, 193, 210); }

  // Whether the content has the four sections with at least four steps and one row in each other
  // section; logs what is missing otherwise. A screen shows an empty table for other content.
  static bool hasExpectedShape(const TutorialContent& content);

  // The record's text under the key; empty when the key is missing or holds no text.
  static const std::string& text(const TutorialRecord& record, const char* key);
  // The bundle picture's size; zero for a missing or unknown name.
  static ui::Size pictureSize(const std::string& name);

  // The height of a label made of the text in the font's face and whole-point size, wrapped at the
  // rectangle's width.
  static double textHeight(const std::string& text, const ui::Font& font, const ui::Rect& frame);
  static std::unique_ptr<CustomLabel> makeLabel(const std::string& text, const ui::Font& font, const ui::Point& origin,
                                                double wrapWidth);

  // The screen's size in the current orientation: the device's screen (as SysInfo describes it) with
  // its longer side across while the window is in a landscape orientation.
  static ui::Rect getScreenSize();
  static double screenScale();
  // The orientation the window shows now; portrait without a window.
  static ui::InterfaceOrientation currentOrientation();
  // The view's sides arranged for the orientation: the longer across in landscape.
  static ui::Size sizeForOrientation(const ui::Rect& viewFrame, ui::InterfaceOrientation orientation);

  // The "Back" button with its chevron at x, height high, fitted to its title (in the named face at
  // 16) and 10 wider.
  static std::unique_ptr<ui::Button> makeBackButton(double x, double height, std::function<void()> back,
                                                    const std::string& fontName = "Roboto-Light");

  // A cell reused only for its own index path, emptied of what it showed before.
  static std::unique_ptr<ui::TableViewCell> clearedCell(ui::TableView& table, const ui::IndexPath& indexPath);

  // A banner row: the record's picture behind (stretched over the row, or centred at its size), its
  // small title and name stacked in the middle of the row, white, at x 33.
  static void fillBannerCell(ui::TableViewCell& cell, const TutorialRecord& record, double rowHeight, double viewWidth,
                             double smallSize, double nameSize, bool stretched);
  // A step row: its bold title and text on the table's grey with a faint line at the bottom.
  static void fillStepCell(ui::TableViewCell& cell, const TutorialRecord& record, double rowHeight, double tableWidth,
                           const ui::Font& titleFont, const ui::Font& textFont);
  static double stepRowHeight(const TutorialRecord& record, double tableWidth, const ui::Font& titleFont,
                              const ui::Font& textFont);

  // The last section's header: the section title in bold at 14 on the table's grey.
  static double headerHeight(const std::string& title, double viewWidth);
  static std::unique_ptr<ui::View> makeHeader(const std::string& title, double viewWidth);

  // The landscape title strip: the title banner's picture with the small title, the separator and
  // the tutorial name across it.
  struct TitleStripLook {
    double smallSize;
    double nameSize;
    // The separator's top and height as parts of the strip's height, or fixed insets.
    std::function<std::pair<double, double>(double stripHeight)> separatorSpan;
  };
  static std::unique_ptr<ui::ImageView> makeTitleStrip(const TutorialRecord& title, const ui::Rect& frame,
                                                       double viewWidth, const TitleStripLook& look);

  // A caption over a picture: a half-dark strip as high as the caption and pad, and the caption in
  // bold white at (15, 5), tagged kCaptionTag, as wide as the picture less 30. Returns the caption.
  static CustomLabel* addCaption(ui::View& picture, const std::string& caption, double fontSize, double pad);
  // Shows the caption on the before (left) or after (right) side.
  static void showCaption(ui::Label& caption, const std::string& text, bool after);

  // A line across the bottom of a row.
  static std::unique_ptr<ui::View> makeRowLine(double rowHeight, double width);
  // The screen's clear table below its bar of that height, without separators or scroll
  // indicator, following the view's size.
  static std::unique_ptr<ui::TableView> makeTableBelowBar(const ui::Size& viewSize, double barHeight);
};
