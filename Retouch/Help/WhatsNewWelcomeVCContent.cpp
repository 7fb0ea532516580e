// The welcome and what's-new pager's views: header, pages, dots and Get Started, built once for
// the view's size and moved when the size changes.
#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/WhatsNewWelcomeTitle.h"
#include "Retouch/Help/WhatsNewWelcomeVC.h"
#include "platform/NotificationCenter.h"

#include <cmath>

namespace {

constexpr double kWhatsNewWelcomeMeasureLimit = 10000;

ui::Color headerTitleColor() { return ui::Color::rgb(42, 47, 61); }
ui::Color subTitleColor() { return ui::Color::rgb(113, 115, 119); }
ui::Color pageTitleColor() { return ui::Color::rgb(162, 161, 161); }
ui::Color pageDescriptionColor() { return ui::Color::rgb(65, 70, 81); }
ui::Color getStartedColor() { return ui::Color::rgb(0, 199, 140); }

// Centred labels with any number of word-wrapped lines and a clear background. Their frames are
// set afterwards by fitWhatsNewWelcomeLabel.
std::unique_ptr<ui::Label> makeWhatsNewWelcomeLabel(const ui::Font& font, const ui::Color& color) {
  auto label = std::make_unique<ui::Label>();
  label->setFont(font);
  label->setTextColor(color);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

// A label 10 points in from each side of the width, as high as its text there, at y.
void fitWhatsNewWelcomeLabel(ui::Label& label, double width, double y = 0) {
  // For example, a width of 375 gives a label 355 wide at x = 10. The measure limit on the height
  // lets only the width decide the wrapping.
  const double labelWidth = width - 2 * WhatsNewWelcomeLayout::kLabelSideMargin;
  const double height = label.sizeThatFits({labelWidth, kWhatsNewWelcomeMeasureLimit}).height;
  label.setFrame({WhatsNewWelcomeLayout::kLabelSideMargin, y, labelWidth, height});
}

void moveWhatsNewWelcomeLabelTo(ui::Label& label, double y) {
  // Keeps the label's size and x, so this runs after the label has been fitted.
  ui::Rect frame = label.frame();
  frame.origin.y = y;
  label.setFrame(frame);
}

}  // namespace

WhatsNewWelcomeLayout WhatsNewWelcomeVC::layoutForSize(const ui::Size& size) const {
  return WhatsNewWelcomeLayout::forSize(size, m_welcomeViewType, m_tablet);
}

// Runs once, from the first layout, for the view's size at that time. The order matters: both
// header labels exist before layoutHeader, and each page pushes its player and still so both lists
// follow page order. After this, the player list is non-empty for any non-empty item list.
void WhatsNewWelcomeVC::addContent() {
  ui::View& root = view();
  const WhatsNewWelcomeLayout layout = layoutForSize(root.bounds().size);
  const HelpLanguageStyle style = HelpLanguageStyle::current();

  auto title = makeWhatsNewWelcomeLabel(style.font(layout.titleFontSize()), headerTitleColor());
  title->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  // The title is styled twice: the label font sets the line, and the attributed text carries the
  // same font plus the accent and kern runs.
  title->setAttributedText(WhatsNewWelcomeTitle::attributedTitle(style.casedTitle(WhatsNewWelcomeTitle::kKey),
                                                                 style.font(layout.titleFontSize()), style.look));
  m_welcomeTitleLabel = title.get();
  root.addSubview(std::move(title));

  auto subTitle = makeWhatsNewWelcomeLabel(helpFont("Roboto-Light", layout.subTitleFontSize()), subTitleColor());
  subTitle->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  subTitle->setText(helpLocalized(kSubTitleKey));
  m_subTitleLabel = subTitle.get();
  root.addSubview(std::move(subTitle));
  layoutHeader(layout);

  auto scroll = std::make_unique<ui::ScrollView>(layout.scrollFrame());
  scroll->setPagingEnabled(true);
  scroll->setBounces(false);
  scroll->setShowsHorizontalScrollIndicator(false);
  // As delegate, this controller gets scrollViewDidEndDecelerating, which switches the playing
  // page.
  scroll->setDelegate(this);
  scroll->setBackgroundColor(ui::Color::rgb(255, 165, 0));
  m_scrollView = scroll.get();
  root.addSubview(std::move(scroll));
  // Page p's container sits at x = p·W inside the scroll view and is tagged 100 + p, which
  // fitToSize uses to find it.
  for (int page = 0; page < static_cast<int>(m_whatsNewItemsArray.size()); ++page) {
    auto container = addWhatsNewVideoWithData(m_whatsNewItemsArray[page], layout.pageFrame(page), layout, page);
    container->setTag(kPageContainerTag + page);
    m_scrollView->addSubview(std::move(container));
  }
  // For example, three pages at a width of 375 give a content width of 1125, one page per paging
  // step.
  m_scrollView->setContentSize({m_whatsNewItemsArray.size() * layout.width, layout.scrollFrame().size.height});

  // The dot count comes from the constant, not from the number of items.
  addPagerWithYCoordinate(layout.dotsY(), WhatsNewWelcomeLayout::kPageCount);

  auto getStarted = std::make_unique<ui::Button>();
  getStarted->setBackgroundColor(getStartedColor());
  getStarted->setTitle(style.casedTitle(kGetStartedKey), ui::kControlStateNormal);
  getStarted->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  getStarted->setTitleColor(ui::Color::rgb(64, 64, 64), ui::kControlStateHighlighted);
  getStarted->titleLabel().setFont(style.font(15));
  getStarted->addTarget(this, [this](ui::Control&) { onGetStatedBtnPressed(); }, ui::kControlEventTouchUpInside);
  m_getStartedBtn = getStarted.get();
  root.addSubview(std::move(getStarted));
  // This takes the view's full height, not layout.height: the latter is less a bar's height for
  // the what's-new type on a phone, while the button sits at the view's bottom.
  layoutGetStarted(layout, root.bounds().size.height);
}

void WhatsNewWelcomeVC::layoutHeader(const WhatsNewWelcomeLayout& layout) {
  // The labels are fitted first at y = 0 to learn their heights, then moved to the tops the layout
  // derives from those heights.
  fitWhatsNewWelcomeLabel(*m_welcomeTitleLabel, layout.width);
  fitWhatsNewWelcomeLabel(*m_subTitleLabel, layout.width);
  const double titleHeight = m_welcomeTitleLabel->frame().size.height;
  const double subTitleHeight = m_subTitleLabel->frame().size.height;
  moveWhatsNewWelcomeLabelTo(*m_welcomeTitleLabel, layout.titleY(titleHeight, subTitleHeight));
  moveWhatsNewWelcomeLabelTo(*m_subTitleLabel, layout.subTitleY(titleHeight, subTitleHeight));
}

void WhatsNewWelcomeVC::layoutGetStarted(const WhatsNewWelcomeLayout& layout, double viewHeight) {
  // The lower-case face sits high in its line: its title moves down a little.
  const double inset = HelpLanguageStyle::current().look.cyrillic ? 0 : 3;
  m_getStartedBtn->setTitleEdgeInsets({inset, 0, 0, 0});
  m_getStartedBtn->setFrame(layout.getStartedFrame(viewHeight));
}

std::unique_ptr<ui::View> WhatsNewWelcomeVC::addWhatsNewVideoWithData(const WhatsNewWelcomeItem& item,
                                                                      const ui::Rect& frame,
                                                                      const WhatsNewWelcomeLayout& layout, int page) {
  auto container = std::make_unique<ui::View>(frame);
  container->setBackgroundColor(ui::Color::white());
  container->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);

  // One point short of V, so the text area starts just below the clipped video. A taller tablet
  // video is cut at this edge.
  auto clip = std::make_unique<ui::View>(ui::Rect{0, 0, frame.size.width, layout.videoHeight - 1});
  clip->setBackgroundColor(ui::Color::white());
  clip->setClipsToBounds(true);
  ui::View* clipView = container->addSubview(std::move(clip));

  auto player = std::make_unique<ui::MoviePlayer>();
  player->setControlStyle(ui::MovieControlStyle::None);
  player->setShouldAutoplay(true);
  player->setFullscreen(false, false);
  player->setContentURL(ui::bundleMovieURL(item.videoName, item.format));
  // The player view is moved into the clip view here. Later code still reaches it through
  // player.view() and checks it for null.
  std::unique_ptr<ui::View> video = player->takeView();
  video->setBackgroundColor(ui::Color::white());
  video->setUserInteractionEnabled(false);
  video->setTag(page);
  // Hidden until isMovieReady or viewDidAppear shows it, so a blank player never flashes.
  video->setHidden(true);
  video->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  video->setFrame(layout.videoFrame(page));
  clipView->addSubview(std::move(video));
  auto& center = platform::NotificationCenter::defaultCenter();
  ui::MoviePlayer* observed = player.get();
  // Passing the player as the sender makes each handler fire only for its own player's
  // notifications.
  center.addObserver(this, ui::kMoviePlayerPlaybackDidFinishNotification,
                     [this, observed](const platform::Notification&) { moviePlayBackDidFinish(*observed); }, observed);
  center.addObserver(this, ui::kMoviePlayerLoadStateDidChangeNotification,
                     [this, observed](const platform::Notification&) { isMovieReady(*observed); }, observed);
  // The controller owns the player, while the view tree owns its view; the destructor clears this
  // list to stop the players first.
  m_videoViewsArray.push_back(std::move(player));

  auto still = std::make_unique<ui::ImageView>(ui::Image::imageNamed(item.firstFrameImgName));
  still->setFrame(layout.videoFrame(page));
  m_firstFrameViewsViewsArray.push_back(still.get());
  // The still is added after the video, so it draws above it until isMovieReady fades it out.
  clipView->addSubview(std::move(still));

  auto marker = std::make_unique<ui::ImageView>(ui::Image::imageNamed(kMarkerImage));
  marker->sizeToFit();
  marker->setTag(kMarkerTag);
  const ui::Size markerSize = marker->frame().size;
  // The marker is centred and stands on the clip view's foot. For example, a width of 375 and a 20
  // × 10 marker with V = 200 give x 177.5 and y 189.
  marker->setFrame({(frame.size.width - markerSize.width) / 2, clipView->frame().size.height - markerSize.height,
                    markerSize.width, markerSize.height});
  container->addSubview(std::move(marker));

  const HelpLanguageStyle style = HelpLanguageStyle::current();
  // The same threshold as titleFontSize, but read from the view's own height rather than the
  // layout's.
  const double titleSize = view().bounds().size.height < WhatsNewWelcomeLayout::kTallViewHeight ? 17 : 18;
  auto title = makeWhatsNewWelcomeLabel(style.font(titleSize), pageTitleColor());
  title->setText(style.look.titleCase(item.title));
  title->setTag(kPageTitleTag);
  container->addSubview(std::move(title));
  auto description = makeWhatsNewWelcomeLabel(helpFont("Roboto-Regular", 12), pageDescriptionColor());
  description->setText(item.description);
  description->setTag(kPageDescriptionTag);
  container->addSubview(std::move(description));
  layoutPageLabels(*container, layout);
  return container;
}

// Only direct subviews are searched: a label tagged 0 is the title, and any other label becomes
// the description.
void WhatsNewWelcomeVC::layoutPageLabels(ui::View& container, const WhatsNewWelcomeLayout& layout) {
  // The tags 0 and 1 are the labels': the player view tagged with the page lies deeper, in the clip view.
  ui::Label* title = nullptr;
  ui::Label* description = nullptr;
  for (const auto& subview : container.subviews()) {
    auto* label = dynamic_cast<ui::Label*>(subview.get());
    if (!label) continue;
    (label->tag() == kPageTitleTag ? title : description) = label;
  }
  // Both labels are needed for the shared spacing, so with either missing the labels are left
  // where they are.
  if (!title || !description) return;
  fitWhatsNewWelcomeLabel(*title, layout.width);
  fitWhatsNewWelcomeLabel(*description, layout.width);
  const double titleHeight = title->frame().size.height;
  const double descriptionHeight = description->frame().size.height;
  moveWhatsNewWelcomeLabelTo(*title, layout.pageTitleY(titleHeight, descriptionHeight));
  moveWhatsNewWelcomeLabelTo(*description, layout.pageDescriptionY(titleHeight, descriptionHeight));
}

void WhatsNewWelcomeVC::addPagerWithYCoordinate(double y, int numberOfPages) {
  const ui::ImagePtr active = ui::Image::imageNamed(kActiveDot);
  const ui::ImagePtr inactive = ui::Image::imageNamed(kInactiveDot);
  // All dots take the inactive image's size; with no image they are zero-sized.
  const ui::Size dot = inactive ? inactive->size() : ui::Size{};
  auto row = std::make_unique<ui::View>(ui::Rect{0, 0, 0, dot.height});
  row->setBackgroundColor(ui::Color::clear());
  for (int i = 0; i < numberOfPages; ++i) {
    auto image = std::make_unique<ui::ImageView>(i == 0 ? active : inactive);
    // For example, 7-point dots with the 20-point gap sit at x = 0, 27 and 54, in a row 3·7 + 2·20
    // = 61 wide.
    image->setFrame({i * std::floor(dot.width + kDotGap), 0, dot.width, dot.height});
    image->setTag(i);
    row->addSubview(std::move(image));
  }
  row->setFrame({0, 0, numberOfPages * dot.width + kDotGap * (numberOfPages - 1), dot.height});
  // The row starts at the origin; centreDots then places it on the given centre line.
  m_pagerView = view().addSubview(std::move(row));
  centreDots(y, view().bounds().size.width);
}

void WhatsNewWelcomeVC::centreDots(double y, double width) {
  const ui::Size size = m_pagerView->frame().size;
  // The given y is the row's centre. For example, a 61-wide, 7-high row in a width of 375 at y =
  // 300 gets x 157 and y 296.5.
  m_pagerView->setFrame({(width - size.width) / 2, y - size.height / 2, size.width, size.height});
}

void WhatsNewWelcomeVC::fitToSize(const ui::Size& size) {
  // Before the first layout there is nothing to move.
  if (m_videoViewsArray.empty()) return;
  const WhatsNewWelcomeLayout layout = layoutForSize(size);
  layoutHeader(layout);
  m_scrollView->setFrame(layout.scrollFrame());
  int n = 0;
  for (const auto& subview : m_scrollView->subviews()) {
    // Only page containers carry tags from 100 upward. Other subviews of the scroll view are
    // skipped and not counted.
    if (subview->tag() < kPageContainerTag) continue;
    const ui::Rect frame = layout.pageFrame(n);
    subview->setFrame(frame);
    // The frame follows the container's position among them, while the page index for the video
    // comes from its tag.
    updateWhatsNewVideoWithFrame(frame, layout, *subview, subview->tag() - kPageContainerTag);
    ++n;
  }
  centreDots(layout.dotsY(), size.width);
  m_scrollView->setContentSize({n * layout.width, layout.scrollFrame().size.height});
  // This brings the current page back into view at the new width. For example, page 1 going from a
  // width of 375 to 667 gets an offset of 667.
  m_scrollView->setContentOffset({m_indexOfPage * layout.width, 0});
  layoutGetStarted(layout, size.height);
}

void WhatsNewWelcomeVC::updateWhatsNewVideoWithFrame(const ui::Rect& frame, const WhatsNewWelcomeLayout& layout,
                                                     ui::View& container, int page) {
  container.setClipsToBounds(true);
  const ui::Rect video = layout.videoFrame(page);
  // As addWhatsNewVideoWithData made them: the clip view ends above the page's text (a tablet's
  // video is taller than its band and is cut there), the marker stands on the clip view's foot.
  const double clipHeight = layout.videoHeight - 1;
  // The container holds the marker, the labels and one other view, the clip view. Labels are
  // placed later by layoutPageLabels, and the marker is re-centred on the clip view's foot.
  for (const auto& subview : container.subviews()) {
    if (subview->tag() == kMarkerTag) {
      const ui::Size marker = subview->frame().size;
      subview->setFrame({(frame.size.width - marker.width) / 2, clipHeight - marker.height, marker.width, marker.height});
    } else if (!dynamic_cast<ui::Label*>(subview.get())) {
      subview->setFrame({0, 0, frame.size.width, clipHeight});
    }
  }
  // After the clip view, whose resizing would stretch the video it holds.
  if (page >= 0 && page < static_cast<int>(m_videoViewsArray.size())) {
    if (ui::View* player = m_videoViewsArray[page]->view()) player->setFrame(video);
    m_firstFrameViewsViewsArray[page]->setFrame(video);
  }
  layoutPageLabels(container, layout);
}
