// Where the welcome and what's-new pager puts its parts for a view size.
#include "Retouch/Help/WhatsNewWelcomeLayout.h"

#include <algorithm>
#include <cmath>

WhatsNewWelcomeLayout WhatsNewWelcomeLayout::forSize(const ui::Size& viewSize, EWelcomeViewType type, bool tablet) {
  WhatsNewWelcomeLayout layout;
  const bool whatsNew = type == EWelcomeViewTypeWhatsNew;
  layout.tablet = tablet;
  layout.width = viewSize.width;
  // Only the phone what's-new view gives up kPhoneBarHeight. The welcome type instead reserves
  // kGetStartedHeight for its button, and the what's-new type gets the extra header height.
  layout.height = viewSize.height - (whatsNew && !tablet ? kPhoneBarHeight : 0);
  layout.headerExtra = whatsNew ? kWhatsNewHeaderExtra : 0;
  layout.buttonHeight = whatsNew ? 0 : kGetStartedHeight;
  const double H = layout.height, T = layout.headerExtra, B = layout.buttonHeight;
  // There are three cases: tablet what's-new, views shorter than kTallViewHeight, and taller ones.
  // If H = 600 falls in the short case, the video is 300 tall and the text area is T + 180 - B.
  if (whatsNew && tablet) {
    layout.videoHeight = 0.55 * H;
    layout.textAreaHeight = T + 0.2 * H - B;
  } else if (H < kTallViewHeight) {
    layout.videoHeight = 0.5 * H;
    layout.textAreaHeight = T + 0.3 * H - B;
  } else {
    layout.videoHeight = 0.55 * H;
    layout.textAreaHeight = T + 0.25 * H - B;
  }
  return layout;
}

ui::Rect WhatsNewWelcomeLayout::videoFrame(int page) const {
  if (tablet) return {0, 0, width, width * kTabletVideoAspect};
  const double videoWidth = kPhoneVideoAspect * videoHeight;
  // On phones the video is centred, except on the last page, where it starts at the left edge.
  const bool lastPage = page == kPageCount - 1;
  return {lastPage ? 0 : (width - videoWidth) / 2, 0, videoWidth, videoHeight};
}

double WhatsNewWelcomeLayout::titleY(double titleHeight, double subTitleHeight) const {
  // Free header space is split into quarters. A header of 100 with a title of 20 and a subtitle of
  // 16 leaves 64, putting the title at 32 and the subtitle at 48 + 20 = 68.
  return 2 * (headerHeight() - titleHeight - subTitleHeight) / 4;
}

double WhatsNewWelcomeLayout::subTitleY(double titleHeight, double subTitleHeight) const {
  return 3 * (headerHeight() - titleHeight - subTitleHeight) / 4 + titleHeight;
}

double WhatsNewWelcomeLayout::pageTitleY(double titleHeight, double descriptionHeight) const {
  // Half the text area, less both heights, is split into thirds below the video. An area of 200
  // with a title of 20 and a description of 40 leaves 40, so the title sits 26.7 under the video
  // and the description 13.3 under the title.
  return videoHeight + 2 * (textAreaHeight / 2 - titleHeight - descriptionHeight) / 3;
}

double WhatsNewWelcomeLayout::pageDescriptionY(double titleHeight, double descriptionHeight) const {
  return pageTitleY(titleHeight, descriptionHeight) + titleHeight +
         (textAreaHeight / 2 - titleHeight - descriptionHeight) / 3;
}

int whatsNewWelcomePageIndex(double offsetX, double pageWidth, int pageCount, int none) {
  // A width or count that is not positive, or an offset that is not finite, returns the caller's
  // none value.
  if (!(pageWidth > 0) || pageCount <= 0 || !std::isfinite(offsetX)) return none;
  // This truncates rather than rounds: an offset of 700 in 320-wide pages gives 2. A slightly
  // negative offset gives 0, and any overshoot is clamped to the last page.
  const double whole = std::trunc(offsetX / pageWidth);
  return static_cast<int>(std::clamp(whole, 0.0, static_cast<double>(pageCount - 1)));
}
