// Where the welcome and what's-new pager puts its parts for a view size.
#pragma once

#include "platform/ui/Geometry.h"

// The pager's two uses: the first launch's welcome, or the what's-new page of the help stack.
enum EWelcomeViewType : unsigned { EWelcomeViewTypeWelcome = 0, EWelcomeViewTypeWhatsNew = 1 };

// The layout of one view size: a header band, a paging area of video over text, the Get Started
// bar. For the welcome type the three fill the view exactly.
struct WhatsNewWelcomeLayout {
  static constexpr int kPageCount = 3;
  static constexpr double kTallViewHeight = 667;
  static constexpr double kPhoneBarHeight = 44;
  static constexpr double kWhatsNewHeaderExtra = 22;
  static constexpr double kGetStartedHeight = 44;
  static constexpr double kPhoneVideoAspect = 1.671;
  static constexpr double kTabletVideoAspect = 0.59814815;
  static constexpr double kLabelSideMargin = 10;

  double width = 0;            // W
  double height = 0;           // H: the view's height, less a bar's for the what's-new type on a phone
  double headerExtra = 0;      // T
  double buttonHeight = 0;     // B
  double videoHeight = 0;      // V
  double textAreaHeight = 0;   // A
  bool tablet = false;

  static WhatsNewWelcomeLayout forSize(const ui::Size& viewSize, EWelcomeViewType type, bool tablet);

  double headerHeight() const { return 0.2 * height + headerExtra; }
  // The header title's size is 18 from the tall height on, the sub-title's only above it.
  double titleFontSize() const { return height < kTallViewHeight ? 17 : 18; }
  double subTitleFontSize() const { return height <= kTallViewHeight ? 14 : 15; }
  ui::Rect scrollFrame() const { return {0, headerHeight(), width, videoHeight + textAreaHeight}; }
  ui::Rect pageFrame(int page) const { return {page * width, 0, width, videoHeight + textAreaHeight}; }
  // The centre line of the page dots.
  double dotsY() const { return headerHeight() + videoHeight + 0.75 * textAreaHeight - 10; }
  ui::Rect getStartedFrame(double viewHeight) const { return {0, viewHeight - buttonHeight, width, buttonHeight}; }
  // The video of a page: the page's width at the tablet's aspect, else 1.671·V wide and V high,
  // centred, but the last page's at the left edge.
  ui::Rect videoFrame(int page) const;
  // The header lines' tops for their heights: the band's spare height in quarters.
  double titleY(double titleHeight, double subTitleHeight) const;
  double subTitleY(double titleHeight, double subTitleHeight) const;
  // A page's title and description tops: the upper half of the text area's spare height in thirds.
  double pageTitleY(double titleHeight, double descriptionHeight) const;
  double pageDescriptionY(double titleHeight, double descriptionHeight) const;
};

// The page a content offset shows: the whole pages of offset / page width, clamped to the pages
// that exist; none for a width of 0 (a view not laid out yet).
int whatsNewWelcomePageIndex(double offsetX, double pageWidth, int pageCount, int none = -1);
