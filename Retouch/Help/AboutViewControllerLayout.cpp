// The older about page's layouts: the phone page in portrait and in two columns, the tablet page
// stacked from the bottom, and the choice among them before a rotation.
#include "Retouch/Help/AboutViewController.h"

#include "iOSUtils/SysInfo/SysInfo.h"

#include <cmath>

namespace {

// The size the label's text takes in its own font wrapped within the width.
ui::Size aboutViewControllerMeasure(const ui::Label& label, float maxWidth) {
  // The point size is truncated to an int (14.5 becomes 14), and the throwaway label is framed at
  // zero height and given the width as its limit, so the size its frame ends up with is the
  // wrapped size of the text.
  const CustomLabel measure(label.text(), label.font().fontName(), static_cast<int>(label.font().pointSize()),
                            {0, 0, maxWidth, 0}, maxWidth);
  return measure.frame().size;
}

// A centred label at x 30 across the width less 60, as high as its text there; answers the height.
double aboutViewControllerPlaceAcross(ui::Label& label, float blockWidth, double top) {
  // The text wraps within blockWidth - 60 and sits at x 30, which leaves 30 points on each side;
  // for a 375-wide block the label is 315 wide.
  const double height = aboutViewControllerMeasure(label, blockWidth - 60).height;
  label.setFrame({30, top, blockWidth - 60.0, height});
  return height;
}

// Only x is a centre; y is the view's top edge. The view keeps its size, so a 40-wide button
// centred on x 100 gets its left edge at 80.
void aboutViewControllerCentreOn(ui::View& view, double x, double y) {
  const ui::Size size = view.frame().size;
  view.setFrame({x - size.width / 2, y, size.width, size.height});
}

}  // namespace

// The duration is ignored. The coming size is truncated to ints, and a width greater than the
// height counts as landscape, on tablets and on phones alike.
void AboutViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  const ui::Size size = getScreenSizeByOrintation(orientation);
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  if (SysInfo::sharedInfo().getIsiPadDevice()) {
    w > h ? rotateToLandscapeiPad(w, h) : rotateToPortraitiPad(w, h);
  } else {
    w > h ? rotateToLandscape(w, h) : rotateToPortrait(w, h);
  }
}

// This is 15 above the title, the title wrapped within w - 60, 15 between the title and the
// buttons, the buttons at the Twitter image's height, and 15 below them, floored. A missing image
// counts as zero height.
float AboutViewController::sitesBlockHeight(float w) const {
  const double title = aboutViewControllerMeasure(*_labelTextSitesTitle, w - 60).height;
  const double twitter = _img_aboutTwitter ? _img_aboutTwitter->size().height : 0;
  return static_cast<float>(std::floor(title + 45 + twitter));
}

// The callers pass the text width (the page width less 60), and the band adds 20 points to the
// wrapped text height.
float AboutViewController::copyrightBandHeight(float w) const {
  return static_cast<float>(aboutViewControllerMeasure(*_labelTextCopyRight, w).height + 20);
}

// "More at" and the link button are centred as one pair with a 5-point gap, and the link takes the
// label's height. For a 375 block with a 60-wide label and a 120-wide link the pair is 185 wide,
// so the label goes at 95 and the link at 160.
void AboutViewController::layOutLinkLine(float blockWidth, float top) {
  const ui::Size moreAt = aboutViewControllerMeasure(*_labelEndText, blockWidth - 60);
  const double linkWidth = _btnBruncor->frame().size.width;
  const double left = (blockWidth - (moreAt.width + 5 + linkWidth)) / 2;
  _labelEndText->setFrame({left, top, moreAt.width, moreAt.height});
  _btnBruncor->setFrame({left + moreAt.width + 5, top, linkWidth, moreAt.height});
}

// The block's height comes from sitesBlockHeight, so it matches the title and button positions set
// here. The title sits at y 15, and the buttons' tops are at title.height + 30, which leaves 15
// under the title. The buttons are centred on the quarter, half and three-quarter points of w.
void AboutViewController::layOutStackedSites(float x, float y, float w, bool titleAtItsWidth) {
  const ui::Size title = aboutViewControllerMeasure(*_labelTextSitesTitle, w - 60);
  _viewSites->setFrame({x, y, w, sitesBlockHeight(w)});
  _labelTextSitesTitle->setFrame({30, 15, titleAtItsWidth ? title.width : w - 60.0, title.height});
  const double top = title.height + 30;
  aboutViewControllerCentreOn(*_btnFacebook, w / 4.0, top);
  aboutViewControllerCentreOn(*_btnTwitter, w / 2.0, top);
  aboutViewControllerCentreOn(*_btnInstaghram, 3 * w / 4.0, top);
}

// The title is centred vertically at the left edge, and so are the buttons. The first row of
// fractions (not landscape) bunches the buttons into the right part of the strip, 75% to 90% of
// the width; the second spreads them on quarters.
void AboutViewController::layOutSitesStrip(float y, float w, bool landscape) {
  const float height = sitesBlockHeight(w);
  _viewSites->setFrame({0, y, w, height});
  const ui::Size title = aboutViewControllerMeasure(*_labelTextSitesTitle, w - 60);
  _labelTextSitesTitle->setFrame({30, (height - title.height) / 2, title.width, title.height});
  const double centres[2][3] = {{0.75, 0.825, 0.9}, {0.25, 0.5, 0.75}};
  int index = 0;
  // index follows the list order (Facebook, Twitter, Instagram), which picks each button's column.
  for (ui::Button* button : {_btnFacebook, _btnTwitter, _btnInstaghram}) {
    const double buttonHeight = button->frame().size.height;
    aboutViewControllerCentreOn(*button, centres[landscape ? 1 : 0][index++] * w, (height - buttonHeight) / 2);
  }
}

// The band is measured for a text width of w - 60 but spans the full width. For example, with h
// 667, topBar 44, the three blocks at 500 and the band at 40, 584 < 667, so the content is 623
// high and the band sits at 583; with h 568 the content is 540 and the band sits at 500.
void AboutViewController::fitPhoneContent(float w, float h, float topBar) {
  const float band = copyrightBandHeight(w - 60);
  const float pages = static_cast<float>(_viewEnteringText->frame().size.height + _aboutTable->frame().size.height +
                                         _viewSites->frame().size.height);
  // A short screen scrolls to the band; a tall one shows it at the bottom edge.
  const float contentHeight = h < band + topBar + pages ? band + pages : h - topBar;
  _scrollView->setContentSize({w, contentHeight});
  _labelTextCopyRight->setFrame({0, contentHeight - band, w, band});
}

// The order matters. The text block's frame must be set before its height is read for the table's
// top. The sites block stacks under the table, and fitPhoneContent runs last because it sums all
// three heights.
void AboutViewController::layOutPhonePortrait(float w, float h, float topBar, float backExtra, float textToLink) {
  // The separator line is shown only in the two-column phone landscape layout.
  _separatorTop->setHidden(true);
  const ui::Size backImage = _img_back ? _img_back->size() : ui::Size{};
  // The back button is centred vertically in the top bar, as wide as its image plus the measured
  // title plus the extra.
  _btnBack->setFrame(
      {20, topBar / 2 - backImage.height / 2, backImage.width + m_backTitleWidth + backExtra, backImage.height});
  _scrollView->setFrame({0, topBar, w, h - topBar});
  _viewEnteringText->setFrame({0, 0, w, static_cast<double>(getEnteringTextLabelsHeight(static_cast<int>(w)))});
  const double title = aboutViewControllerPlaceAcross(*_labelTopText, w, 30);
  // With the title at 30, a top of title + 50 leaves 20 points between the title's bottom and the
  // product text.
  const double text = aboutViewControllerPlaceAcross(*_labelMainText, w, title + 50);
  layOutLinkLine(w, static_cast<float>(title + 50 + text + textToLink));
  const double block = _viewEnteringText->frame().size.height;
  _aboutTable->setFrame({0, block, w, kTableHeight});
  layOutStackedSites(0, static_cast<float>(block + kTableHeight), w, false);
  fitPhoneContent(w, h, topBar);
}

void AboutViewController::rotateToPortrait(int w, int h) {
  // 3x phones use a 34-point top bar, and other phones a 44-point one.
  layOutPhonePortrait(static_cast<float>(w), static_cast<float>(h), iPhone6PlusDevice() ? 34 : 44, 15, 15);
}

// In phone landscape the page has two columns: the text block in the left 65%, and the table with
// the sites block below it in the right 35%. The top bar is fixed at 34.
void AboutViewController::rotateToLandscape(int wi, int hi) {
  const float w = static_cast<float>(wi);
  const float h = static_cast<float>(hi);
  constexpr float kTopBar = 34;
  const ui::Size backImage = _img_back ? _img_back->size() : ui::Size{};
  _btnBack->setFrame({20, 17 - backImage.height / 2, backImage.width + m_backTitleWidth + 15, backImage.height});
  _scrollView->setFrame({0, kTopBar, w, h - kTopBar});
  // The content size equals the visible size, so this layout does not scroll.
  _scrollView->setContentSize({w, h - kTopBar});
  _separatorTop->setFrame({0, kTopBar, w, 0.5});
  _separatorTop->setHidden(false);

  // The band keeps the height from the previous layout, and the columns fill what is left. With h
  // 375 and a 40-point band the columns are 301 high, and the sites block gets 301 - 141 = 160.
  const float band = static_cast<float>(_labelTextCopyRight->frame().size.height);
  const float columns = h - kTopBar - band;
  const float left = 0.65f * w;
  const float right = 0.35f * w;
  _viewEnteringText->setFrame({0, 0, left, columns});
  _aboutTable->setFrame({left, 0, right, kTableHeight});
  _viewSites->setFrame({left, kTableHeight, right, columns - kTableHeight});
  const ui::Size title = aboutViewControllerMeasure(*_labelTextSitesTitle, right - 60);
  _labelTextSitesTitle->setFrame({30, 15, right - 60.0, title.height});
  // Each button is centred on a quarter point of the right column, with its top at title.height +
  // 30 inside the sites block.
  for (int i = 0; i < 3; ++i) {
    ui::Button* button = i == 0 ? _btnFacebook : i == 1 ? _btnTwitter : _btnInstaghram;
    aboutViewControllerCentreOn(*button, right * (i + 1) / 4.0, title.height + 30);
  }

  const double aboutHeight = aboutViewControllerPlaceAcross(*_labelTopText, left, 30);
  // A top of aboutHeight + 45 leaves 15 points under the title, which starts at 30. The link line
  // also follows the text by 15.
  const double text = aboutViewControllerPlaceAcross(*_labelMainText, left, aboutHeight + 45);
  layOutLinkLine(left, static_cast<float>(aboutHeight + 45 + text + 15));
  _labelTextCopyRight->setFrame({0, columns, w, band});
}

// The picture straddles the block's middle: two thirds of its height above the middle and one
// third below it. The title is centred in the space above the picture. With blockHeight 600 and a
// 150-high picture, the picture top is 200 and the title is centred on 100.
void AboutViewController::layOutTabletText(float w, float blockHeight, float textToLink) {
  const double p = _img_aboutButterfly ? _img_aboutButterfly->size().height : 0;
  const double pictureWidth = _img_aboutButterfly ? _img_aboutButterfly->size().width : 0;
  const double pictureTop = std::floor(blockHeight / 2 - 2 * p / 3);
  _imageView_Butterfly->setFrame({(w - pictureWidth) / 2, pictureTop, pictureWidth, p});
  const double title = aboutViewControllerMeasure(*_labelTopText, w - 60).height;
  _labelTopText->setFrame({30, pictureTop / 2 - title / 2, w - 60.0, title});
  // The product text and the link line are centred as one group below the picture.
  const double below = blockHeight / 2 + p / 3;
  const double text = aboutViewControllerMeasure(*_labelMainText, w - 60).height;
  const double moreAt = aboutViewControllerMeasure(*_labelEndText, w - 60).height;
  // below is the picture's bottom edge (before the flooring). The group is centred in the space
  // from there to the block's bottom. With 600 and 150, below is 350, the centre is 350 + 125 =
  // 475, and a 60 + 15 + 20 group starts at 427.5.
  const double textTop = below + std::floor(blockHeight - below) / 2 - (text + textToLink + moreAt) / 2;
  _labelMainText->setFrame({30, textTop, w - 60.0, text});
  layOutLinkLine(w, static_cast<float>(textTop + text + textToLink));
}

// The tablet page stacks from the bottom up under a fixed 44-point bar: the band at the content's
// bottom, the sites strip above it, the table above that, and the text block takes whatever height
// remains at the top. The content equals the visible size, so this layout does not scroll.
void AboutViewController::layOutTabletPage(float w, float h, float textToLink) {
  const float contentHeight = h - 44;
  _scrollView->setFrame({0, 44, w, contentHeight});
  _scrollView->setContentSize({w, contentHeight});
  const float band = copyrightBandHeight(w - 60);
  _labelTextCopyRight->setFrame({0, contentHeight - band, w, band});
  const float sitesTop = contentHeight - band - sitesBlockHeight(w);
  layOutSitesStrip(sitesTop, w, w > h);
  const float tableTop = sitesTop - static_cast<float>(kTableHeight);
  _aboutTable->setFrame({0, tableTop, w, kTableHeight});
  _viewEnteringText->setFrame({0, 0, w, tableTop});
  layOutTabletText(w, tableTop, textToLink);
}

// Both tablet orientations share one layout. The only difference is that layOutSitesStrip sees w >
// h.
void AboutViewController::rotateToPortraitiPad(int w, int h) {
  layOutTabletPage(static_cast<float>(w), static_cast<float>(h), 15);
}

void AboutViewController::rotateToLandscapeiPad(int w, int h) {
  layOutTabletPage(static_cast<float>(w), static_cast<float>(h), 15);
}
