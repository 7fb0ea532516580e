// The tutorial article screen: building the collapsed article, opening and closing the full
// article, fitting a new size, and the video's pause in the background.
#include "Retouch/Help/TutorialArticleVC.h"

#include "Retouch/Help/CustomArticleCell.h"
#include "Retouch/Help/CustomArticleDescriptionCell.h"
#include "Retouch/Help/CustomArticleSubStepCell.h"
#include "Retouch/Help/CustomShortStepsCell.h"
#include "Retouch/Help/CustomVideoCell.h"
#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/TutorialDescriptionView.h"
#include "Retouch/Help/TutorialStepContainerView.h"
#include "Retouch/Help/TutorialsShortStepView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentSizeCategory.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TransitionCoordinator.h"

#include <algorithm>

namespace {

const char* const kReadMoreKey = "Read more";
const char* const kBackToVideoKey = "Back to video";
const char* const kOpenImage = "tut_open_read_more_normal.png";
const char* const kOpenActiveImage = "tut_open_read_more_active.png";
const char* const kCloseImage = "tut_close_read_more_normal.png";

ui::Color tutorialArticleReadMoreColor() { return ui::Color::rgb(0, 199, 140); }
ui::Color tutorialArticleDarkGrey() { return ui::Color::rgb(85, 85, 85); }
ui::Color tutorialArticleMoreBackground() { return ui::Color::rgb(236, 236, 236); }
ui::Color tutorialArticleOverviewBackground() { return ui::Color::rgb(247, 247, 247); }

}  // namespace

// The tutorial data is shared and only read here.
TutorialArticleVC::TutorialArticleVC(std::shared_ptr<const TutorialContent> data) : m_data(std::move(data)) {}

// The view controller's own destructor stops every observation of this screen.
TutorialArticleVC::~TutorialArticleVC() {
  // The table is owned by the view hierarchy. Its delegate and data source are cleared so the
  // table keeps no pointer to this controller once the controller is gone.
  if (m_testTable) {
    m_testTable->setTableDelegate(nullptr);
    m_testTable->setDataSource(nullptr);
  }
}

float TutorialArticleVC::tableHeight(double width) {
  // The width is capped at the smaller screen side. The height is then that width times the video
  // aspect, plus the video offset and the header height.
  const double shorter = std::min<double>(CustomVideoCell::getSmallScreenSideWidth(true), width);
  return static_cast<float>(shorter * CustomVideoCell::kVideoAspect + CustomVideoCell::videoOffset()) +
         static_cast<float>(kHeaderHeight);
}

float TutorialArticleVC::videoRowHeight(double width) {
  const double shorter = std::min<double>(CustomVideoCell::getSmallScreenSideWidth(true), width);
  // Same capped width times the aspect, plus one point.
  return static_cast<float>(shorter * CustomVideoCell::kVideoAspect) + 1.0f;
}

void TutorialArticleVC::viewDidLoad() {
  CustomViewController::viewDidLoad();
  if (ui::NavigationController* navigation = navigationController())
    navigation->navigationBar().setTintColor(ui::Color::white());
  view().setBackgroundColor(ui::Color::white());
  // Only the size is recorded here. The views are built later, in the first
  // viewWillLayoutSubviews.
  m_currentParentSize = view().bounds().size;
  addBackAndDoneBtn();
  m_isReadModeActive = false;
  m_shortStepsDeltaHeight = 0;
  m_stepContainersArray.clear();
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both app-state observers capture this, and viewWillDisappear removes them.
  center.addObserver(this, ui::kApplicationWillEnterForegroundNotification,
                     [this](const platform::Notification&) { appEnteredForeground(); });
  center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification,
                     [this](const platform::Notification&) { appEnteredBackground(); });
}

void TutorialArticleVC::addBackAndDoneBtn() {
  ::addBackAndDoneBtn(*this, "Tutorials", [this] { DismissController(); });
}

void TutorialArticleVC::DismissController() { dismissHelpPresentation(*this); }

void TutorialArticleVC::backToPreviousViewController() { ::backToPreviousViewController(*this); }

void TutorialArticleVC::viewWillLayoutSubviews() {
  // The article is built only once, on the first layout: after that m_testTable is set and later
  // layouts return at once. Size changes go through viewWillTransitionToSize instead.
  if (m_testTable) return;
  m_currentParentSize = view().bounds().size;
  const double width = m_currentParentSize.width, height = m_currentParentSize.height;
  auto scroll = std::make_unique<ui::ScrollView>(ui::Rect{0, 0, width, height});
  // The content size starts as the view's size and is replaced at the end, once the collapsed
  // height is known.
  scroll->setContentSize({width, height});
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setScrollEnabled(true);
  m_scrollView = scroll.get();
  view().addSubview(std::move(scroll));

  const float table = tableHeight(width);
  // The table is made at full size and then cut down to the video's height. Its scrolling is
  // turned off, so only the outer scroll view scrolls.
  auto tableView = std::make_unique<ui::TableView>(ui::Rect{0, 0, width, height}, ui::TableViewStyle::Grouped);
  tableView->setFrame({0, 0, width, table});
  tableView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  tableView->setBackgroundColor(ui::Color::clear());
  tableView->setSeparatorColor(std::nullopt);
  tableView->setScrollEnabled(false);
  m_testTable = tableView.get();
  m_scrollView->addSubview(std::move(tableView));
  m_testTable->setTableDelegate(this);
  m_testTable->setDataSource(this);

  // On a change of text size the table reloads, so its rows take the new size.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kContentSizeCategoryDidChangeNotification,
      [this](const platform::Notification&) { didChangePreferredContentSize(); });

  // The order matters. The steps are first placed at the table's bottom and measured. Only then is
  // the gap known, and the container is moved down by it.
  addShortSteps(table);
  const double shortSteps = m_shortStepsContainerView->frame().size.height;
  // Example: content of 550 points (table, short steps and button) on a 667-point screen gives a
  // gap of (667 - 550) / 2 = 58.5.
  m_shortStepsDeltaHeight = centringGap(table, shortSteps, height);
  const double gap = m_shortStepsDeltaHeight;
  m_shortStepsContainerView->setFrame({0, table + gap, width, shortSteps});
  addReadMoreButton(table + gap + shortSteps + gap);
  // The collapsed height is the table, short steps, button and two gaps. When the content fits,
  // this comes to exactly the screen's height, because the two gaps fill the rest; otherwise it is
  // the content's height.
  m_tableSmallHeight = static_cast<float>(table + shortSteps + kReadMoreHeight + 2 * gap);
  m_scrollView->setContentSize({width, m_tableSmallHeight});
}

// The gap is 0 when the content is as tall as the screen or taller. Otherwise it is half the space
// left over, so the gap above the steps matches the gap under the button.
float TutorialArticleVC::centringGap(double tableHeight, double shortStepsHeight, double screenHeight) const {
  const float content = static_cast<float>(tableHeight + shortStepsHeight + kReadMoreHeight);
  if (content >= screenHeight) return 0;
  return std::max(0.0f, static_cast<float>((screenHeight - content) * 0.5));
}

void TutorialArticleVC::viewDidAppear(bool) {
  // The first layout may still be pending when the page appears: the content is measured first.
  view().setNeedsLayout();
  // Forcing layout here makes sure the scroll view exists and has its content size before it is
  // read below.
  view().layoutIfNeeded();
  if (!m_scrollView) return;
  const double overflow = m_scrollView->contentSize().height - view().bounds().size.height;
  // When the collapsed article is taller than the view, it scrolls, with animation, to the bottom,
  // so the read-more button is in view.
  if (overflow > 0) m_scrollView->setContentOffset({0, m_scrollView->contentSize().height - m_scrollView->bounds().size.height}, true);
}

void TutorialArticleVC::viewWillDisappear(bool) {
  // Only the two app-state observers go. The content-size observer added in viewWillLayoutSubviews
  // is not removed here.
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, ui::kApplicationWillEnterForegroundNotification);
  center.removeObserver(this, ui::kApplicationDidEnterBackgroundNotification);
}

void TutorialArticleVC::addShortSteps(double y) {
  const double width = m_currentParentSize.width;
  // The container starts one point high and is resized to its steps once they are all measured.
  auto container = std::make_unique<ui::View>(ui::Rect{0, y, width, 1});
  container->setBackgroundColor(ui::Color::white());
  const TutorialSection& steps = section(TutorialsData::kShortStepsSection);
  double stepY = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    // The last step gets no separator.
    const bool notLast = i + 1 < steps.size();
    auto view = std::make_unique<TutorialsShortStepView>(ui::Rect{0, stepY, width, 10},
                                                         steps[i].at(TutorialsData::kTitle).stringValue(),
                                                         steps[i].at(TutorialsData::kDescription).stringValue());
    // Each step view is made 10 high and then framed at the height it reports for its title and
    // description.
    const double height = view->getTotalHeight();
    view->setFrame({0, stepY, width, height});
    view->addGreenAndSeparatorLine(notLast, height);
    m_shortStepViews.push_back(view.get());
    container->addSubview(std::move(view));
    stepY += m_shortStepViews.back()->frame().size.height;
  }
  // The container is one point taller than its stacked steps.
  container->setFrame({0, y, width, 1 + stepY});
  m_shortStepsContainerView = container.get();
  m_scrollView->addSubview(std::move(container));
}

void TutorialArticleVC::addReadMoreButton(double y) {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto button = std::make_unique<ui::Button>();
  button->setTitle(style.casedTitle(kReadMoreKey), ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(kOpenImage), ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(kOpenActiveImage), ui::kControlStateHighlighted);
  button->titleLabel().setFont(style.font(kTitleFontSize, "Roboto-Medium"));
  button->titleLabel().setNumberOfLines(0);
  button->titleLabel().setLineBreakMode(ui::LineBreakMode::WordWrap);
  button->setBackgroundColor(tutorialArticleReadMoreColor());
  button->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  button->setTitleColor(tutorialArticleDarkGrey(), ui::kControlStateHighlighted);
  button->addTarget(this, [this](ui::Control&) { readMoreBtnPressed(); }, ui::kControlEventTouchUpInside);
  button->setFrame({0, y, m_currentParentSize.width, kReadMoreHeight});
  // The button stretches with the width.
  button->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleLeftMargin);
  m_readMoreButton = button.get();
  m_scrollView->addSubview(std::move(button));
  // The insets depend on the button's width, image and title, so they must be set after all three.
  updateReadMoreInsets();
}

// The image stands to the right of the title: both are pushed past each other by their widths.
void TutorialArticleVC::updateReadMoreInsets() {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  const ui::ImagePtr image = m_readMoreButton->imageForState(ui::kControlStateNormal);
  // With no image, the image width counts as 0.
  const double imageWidth = image ? image->size().width : 0;
  ui::Label measure;
  measure.setFont(style.font(kTitleFontSize, "Roboto-Medium"));
  measure.setNumberOfLines(0);
  measure.setText(m_readMoreButton->titleForState(ui::kControlStateNormal));
  // The title is measured in the button's font, wrapped at the button's width.
  const double titleWidth = measure.sizeThatFits({m_readMoreButton->bounds().size.width, 0}).width;
  const bool cyrillic = style.look.cyrillic;
  m_readMoreButton->setTitleEdgeInsets({cyrillic ? 0.0 : 3.0, -2 * imageWidth, 0, 0});
  // Example: an image 20 wide and a title 100 wide give a title left inset of -40 and an image
  // right inset of -218. The title's top inset is 3 points, or 0 for Cyrillic; the image's top
  // inset is 0, or 2 for Cyrillic.
  m_readMoreButton->setImageEdgeInsets({cyrillic ? 2.0 : 0.0, 0, 0, -(2 * titleWidth + 18)});
}

// This is built on the first read-more press and then kept; later toggles only show or hide it.
void TutorialArticleVC::createMoreStepsContainer() {
  const double width = m_currentParentSize.width;
  ui::Rect tableFrame = m_testTable->frame();
  // The table's origin is 0, so after stretching it to the collapsed height its maxY equals
  // m_tableSmallHeight. The container therefore starts just under the button.
  tableFrame.size.height = m_tableSmallHeight;
  m_testTable->setFrame(tableFrame);
  auto container = std::make_unique<ui::View>(ui::Rect{0, m_tableSmallHeight, width, 1});
  container->setBackgroundColor(tutorialArticleMoreBackground());

  const TutorialRecord& overview = record(TutorialsData::kOverviewSection, 0);
  auto description = std::make_unique<TutorialDescriptionView>(ui::Rect{0, 0, width, 100},
                                                               overview.at(TutorialsData::kTitle).stringValue(),
                                                               overview.at(TutorialsData::kSecondTitle).stringValue());
  // The overview view is made 100 high, then framed at the height it reports for its text.
  description->setFrame({0, 0, width, description->getTotalHeight()});
  description->setBackgroundColor(tutorialArticleOverviewBackground());
  m_descriptionView = description.get();
  container->addSubview(std::move(description));

  double y = m_descriptionView->frame().size.height;
  for (size_t index = TutorialsData::kFirstStepGroupSection; index < m_data->size(); ++index) {
    const TutorialSection& group = (*m_data)[index];
    // Scheme 1 for a group whose first record is a Note cell, 0 for any other.
    const uint64_t scheme = TutorialsData::cellType(group.front()) == TutorialCellType::Note ? 1 : 0;
    auto steps = std::make_unique<TutorialStepContainerView>(ui::Rect{0, y, width, 100}, group, scheme);
    steps->setFrame({0, y, width, steps->getTotalHeight()});
    m_stepContainersArray.push_back(steps.get());
    container->addSubview(std::move(steps));
    y += m_stepContainersArray.back()->frame().size.height;
  }
  // Unlike the short-steps container, the height is exactly the stacked views, with no extra
  // point.
  container->setFrame({0, m_testTable->frame().maxY(), width, y});
  m_moreStepsContainer = container.get();
  m_scrollView->addSubview(std::move(container));
}

void TutorialArticleVC::readMoreBtnPressed() {
  // Each press flips between open and closed. The images, title colour and title all follow the
  // new state.
  m_isReadModeActive = !m_isReadModeActive;
  const bool open = m_isReadModeActive;
  if (open) {
    m_readMoreButton->setImage(ui::Image::imageNamed(kCloseImage), ui::kControlStateNormal);
    m_readMoreButton->setImage(ui::Image::imageNamed(kCloseImage), ui::kControlStateHighlighted);
  } else {
    m_readMoreButton->setImage(ui::Image::imageNamed(kOpenImage), ui::kControlStateNormal);
    m_readMoreButton->setImage(ui::Image::imageNamed(kOpenActiveImage), ui::kControlStateHighlighted);
  }
  m_readMoreButton->setTitleColor(open ? tutorialArticleDarkGrey() : ui::Color::white(), ui::kControlStateNormal);
  m_readMoreButton->setTitleColor(tutorialArticleDarkGrey(), ui::kControlStateHighlighted);
  // The container is built only once and reused on every later toggle.
  if (!m_moreStepsContainer) createMoreStepsContainer();

  const HelpLanguageStyle style = HelpLanguageStyle::current();
  // Only opening grows the content size before the animation. Closing shrinks it afterwards, in
  // the completion, so the offset can move back while the tall content still exists.
  if (open) {
    m_testTable->setScrollEnabled(false);
    m_scrollView->setContentSize(
        {m_scrollView->bounds().size.width, m_tableSmallHeight + m_moreStepsContainer->frame().size.height});
  }
  m_readMoreButton->setTitle(style.casedTitle(open ? kBackToVideoKey : kReadMoreKey), ui::kControlStateNormal);
  // The title's width changes between its two keys, so the insets must be measured again.
  updateReadMoreInsets();

  // The lambdas use these locals instead of this.
  ui::ScrollView* scroll = m_scrollView;
  const float small = m_tableSmallHeight;
  if (open) {
    m_moreStepsContainer->setAlpha(1);
    ui::View::animate(kReadMoreAnimation, [scroll, small] {
      // The offset small minus the button height scrolls the button to the top of the view.
      scroll->setContentOffset({0, small - kReadMoreHeight});
      ui::ScrollView::Insets inset = scroll->contentInset();
      // A negative top inset of the button height minus small makes that offset the upper limit,
      // so the collapsed article above the button cannot be scrolled back into view while the
      // article is open.
      inset.top = kReadMoreHeight - small;
      scroll->setContentInset(inset);
    });
    return;
  }
  const double height = m_currentParentSize.height;
  ui::View* container = m_moreStepsContainer;
  ui::View::animate(
      kReadMoreAnimation,
      [scroll, small, height] { scroll->setContentOffset({0, height < small ? small - height : 0}); },
      [scroll, small, container, alive = lifetime()](bool) {
        // The container is hidden, the content shrunk and the inset cleared only if the controller
        // still exists when the animation ends. The container stays in the hierarchy at alpha 0.
        if (alive.expired()) return;
        container->setAlpha(0);
        scroll->setContentSize({scroll->bounds().size.width, small});
        scroll->setContentInset({});
      });
}

void TutorialArticleVC::viewWillTransitionToSize(const ui::Size&, ui::TransitionCoordinator& coordinator) {
  // The size heard is the window's; in a tablet's form sheet the article is smaller. Alongside the
  // transition the view has its new size already: the article fits that.
  coordinator.animateAlongsideTransition([this, alive = lifetime()](const ui::TransitionCoordinator&) {
    // Nothing is done before the first layout has built the article.
    if (alive.expired() || !m_testTable) return;
    const ui::Size size = view().bounds().size;
    m_currentParentSize = size;
    updateTableandShortStepsContainerWithNewSize(size);
    // This gets the collapsed height that was just computed again, because the container starts
    // right below it.
    if (m_moreStepsContainer) updateMoreStepsContainerWithNewSize(size, m_tableSmallHeight);
  });
}

// Repeats the first layout's steps at the new size: table, short steps, gap, button, then the
// collapsed height.
void TutorialArticleVC::updateTableandShortStepsContainerWithNewSize(const ui::Size& size) {
  m_scrollView->setFrame({0, 0, size.width, size.height});
  const ui::Rect tableFrame = m_testTable->frame();
  const float table = tableHeight(size.width);
  m_testTable->setFrame({tableFrame.origin.x, tableFrame.origin.y, size.width, table});
  const double top = m_testTable->frame().maxY();
  updateShortStepsContainerToFitNewSize(size, top);
  const double shortSteps = m_shortStepsContainerView->frame().size.height;
  m_shortStepsDeltaHeight = centringGap(table, shortSteps, size.height);
  const double gap = m_shortStepsDeltaHeight;
  m_shortStepsContainerView->setFrame({0, top + gap, size.width, shortSteps});
  updateReadMoreBtnToFitNewSize(size, top + gap + shortSteps + gap);
  m_tableSmallHeight = static_cast<float>(table + shortSteps + kReadMoreHeight + 2 * gap);
  m_scrollView->setContentSize({size.width, m_tableSmallHeight});
  // This only applies if the article has never been opened. A collapsed article taller than the
  // view scrolls to its bottom, as on first appearance.
  if (!m_moreStepsContainer && m_tableSmallHeight > m_scrollView->bounds().size.height) {
    m_scrollView->setContentOffset({0, m_tableSmallHeight - m_scrollView->bounds().size.height}, true);
    m_scrollView->setContentInset({});
  }
}

void TutorialArticleVC::updateShortStepsContainerToFitNewSize(const ui::Size& size, double y) {
  m_shortStepsContainerView->setFrame({0, y, size.width, 1});
  double stepY = 0;
  for (TutorialsShortStepView* step : m_shortStepViews) {
    // Each step is framed 10 high, has its controls laid out again at the new width, and is then
    // framed at the height it reports.
    step->setFrame({0, stepY, size.width, 10});
    step->updateControlsToFitNewFrame({0, stepY, size.width, size.height});
    step->setFrame({0, stepY, size.width, step->getTotalHeight()});
    stepY += step->frame().size.height;
  }
  m_shortStepsContainerView->setFrame({0, y, size.width, 1 + stepY});
}

void TutorialArticleVC::updateReadMoreBtnToFitNewSize(const ui::Size& size, double y) {
  // The button keeps its height. Its insets are computed again because the title now wraps at the
  // new width.
  m_readMoreButton->setFrame({0, y, size.width, m_readMoreButton->frame().size.height});
  updateReadMoreInsets();
}

void TutorialArticleVC::updateMoreStepsContainerWithNewSize(const ui::Size& size, double y) {
  // Without the container, only the scroll view is reset to the collapsed content.
  if (!m_moreStepsContainer) {
    m_scrollView->setFrame({0, 0, size.width, size.height});
    m_scrollView->setContentSize({size.width, m_tableSmallHeight});
    m_scrollView->setContentInset({});
    return;
  }
  m_moreStepsContainer->setFrame({0, y, size.width, 1});
  // The overview is framed 100 high, laid out again at the new size, then framed at the height it
  // reports, just as when it was created.
  m_descriptionView->setFrame({0, 0, size.width, 100});
  updateDescriptionViewWithNewSize(size);
  m_descriptionView->setFrame({0, 0, size.width, m_descriptionView->getTotalHeight()});
  updateStepsContainersWithNewSize(size);
  m_moreStepsContainer->setFrame({0, y, size.width, m_moreStepsContainer->frame().size.height});
  // Open, the open state is set again without animation: full content size, the negative top
  // inset, and the button at the top. Closed, the collapsed state is set again, with the container
  // hidden.
  if (m_isReadModeActive) {
    m_testTable->setScrollEnabled(false);
    m_scrollView->setContentSize({size.width, m_tableSmallHeight + m_moreStepsContainer->frame().size.height});
    m_moreStepsContainer->setAlpha(1);
    m_scrollView->setContentInset({kReadMoreHeight - m_tableSmallHeight, 0, 0, 0});
    m_scrollView->setContentOffset({0, m_tableSmallHeight - kReadMoreHeight});
  } else {
    m_scrollView->setContentOffset({0, size.height < m_tableSmallHeight ? m_tableSmallHeight - size.height : 0});
    m_moreStepsContainer->setAlpha(0);
    m_scrollView->setContentSize({m_scrollView->bounds().size.width, m_tableSmallHeight});
    m_scrollView->setContentInset({});
  }
}

void TutorialArticleVC::updateDescriptionViewWithNewSize(const ui::Size& size) {
  m_descriptionView->updateControlsWithNewSize(size);
}

void TutorialArticleVC::updateStepsContainersWithNewSize(const ui::Size& size) {
  // The step groups are stacked from the overview's bottom. The container's height is taken from
  // where the last group ends.
  double y = m_descriptionView->frame().maxY();
  for (TutorialStepContainerView* steps : m_stepContainersArray) {
    steps->updateControlsToFitSize(size);
    steps->setFrame({0, y, size.width, steps->getTotalHeight()});
    y += steps->frame().size.height;
  }
  const ui::Rect frame = m_moreStepsContainer->frame();
  m_moreStepsContainer->setFrame({frame.origin.x, frame.origin.y, size.width, y});
}

CustomVideoCell* TutorialArticleVC::videoCell() const {
  if (!m_testTable) return nullptr;
  // Null before the table exists, and also when the row 0 cell is not a CustomVideoCell.
  return dynamic_cast<CustomVideoCell*>(m_testTable->cellForRow({0, 0}));
}

void TutorialArticleVC::appEnteredBackground() {
  // The video pauses when the app goes to the background. This only happens while the observer is
  // registered, from viewDidLoad until viewWillDisappear.
  if (CustomVideoCell* cell = videoCell()) cell->movie()->pause();
}

void TutorialArticleVC::appEnteredForeground() {
  // The video plays again when the app returns to the foreground, under the same observer window.
  if (CustomVideoCell* cell = videoCell()) cell->movie()->play();
}

void TutorialArticleVC::didChangePreferredContentSize() {
  // Reloading rebuilds the rows, so they pick up the new text size.
  if (m_testTable) m_testTable->reloadData();
}
