// The start screen's entrance: a green drop grows in the middle of the row and splits into the bubbles.
#include "Retouch/Sources/Controls/viewGeometry.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/NavigationController.h"

#include <cairo.h>

#include <cmath>

namespace {

// The fill of every drop drawn by imageWithViewCircle.
const ui::Color kDropColour = ui::Color::rgb(0, 204, 155);
// Seconds before the first grow step runs, counted from setBubblesSplitAnimation.
constexpr double kGrowDelay = 0.4;
constexpr double kGrowInterval = 0.00775;
constexpr double kSplitInterval = 0.0115;
// Grow steps run with n from 0 to 39. At n = 39, interpolate(0.975) is about 0.9999, so the drops
// reach almost exactly kGrownScale.
constexpr int kGrowSteps = 40;
// Split steps run with m from 0 to 40. Step 40 schedules nothing more and starts the ending fade
// instead.
constexpr int kLastSplitStep = 40;
// The drops swell to 1.3 bubble widths, then shrink back to one over the first 21 split steps.
constexpr float kGrownScale = 1.3f;
// Drops start at a hundredth of their size, so they are practically invisible until growth starts.
constexpr float kStartScale = 0.01f;
constexpr int kShrinkSteps = 20;
// Icons stay transparent until this split step. From then on their alpha climbs linearly and
// reaches 1 at step 40: at m = 27, (27 − 14) / (40 − 14) = 0.5.
constexpr int kIconFadeStartStep = 14;
constexpr double kEndingDuration = 0.3;
constexpr float kTabletDropWidth = 97;
constexpr float kPhoneDropWidth = 94;
// The icons riding on the drops: Continue's, Albums', Tutorials'.
const char* const kIconNames[] = {"continue_quick_reset", "open_quick", "tutorials_quick"};
// Once this key holds kWelcomeShownValue, the welcome screen is not offered again.
const char* const kWelcomeShownKey = "firstTimeOpened_4_0";
const char* const kWelcomeShownValue = "NO";

// Runs step on the main run loop after delay seconds. Each grow or split step schedules the next
// one this way, so the animation is a chain of delayed calls rather than one timed animation.
void schedule(FirstScreenViewController* screen, const char* action, double delay, std::function<void()> step) {
  platform::RunLoop::main().performAfterDelay({screen, action, {}}, delay, std::move(step));
}

}  // namespace

// The step counters and the previous split progress are statics, so they carry the animation's
// progress from one scheduled call to the next.
int FirstScreenViewController::s_growStep = 0;
int FirstScreenViewController::s_splitStep = 0;
float FirstScreenViewController::s_previousSplitProgress = 0;

// Ease-out curve mapping 0 to 0 and 1 to 1, fast at first and slow at the end. For example,
// interpolate(0.5) = 1 − 0.5^2.5 ≈ 0.823.
float FirstScreenViewController::interpolate(float x) { return 1.0f - std::pow(1.0f - x, 2.5f); }

float FirstScreenViewController::getBubbleWith() {
  return SysInfo::sharedInfo().getIsiPadDevice() ? kTabletDropWidth : kPhoneDropWidth;
}

void FirstScreenViewController::createRetouchIcon() {
  auto icon = std::make_unique<ui::ImageView>(ui::Image::imageNamed("retouch_icon_split_fade"));
  const ui::Size size = icon->frame().size;
  // Centred across the row and within a band one bubble width tall at the row's top, where the
  // drops appear.
  icon->setFrame({m_viewBubblesSplitAnimation->bounds().size.width / 2 - size.width / 2,
                  getBubbleWith() / 2 - size.height / 2, size.width, size.height});
  m_viewSplitBubbleRetouchIcon = static_cast<ui::ImageView*>(m_viewBubblesSplitAnimation->addSubview(std::move(icon)));
}

// Returns a bitmap of the view's bounds at the device scale with a filled ellipse fitted to the
// view's frame size, or null if no bitmap context can be made. The unit circle is scaled to the
// half-sizes, and the transform is restored before filling so it affects only the path's shape.
ui::ImagePtr FirstScreenViewController::imageWithViewCircle(const ui::View& view) const {
  const double scale = SysInfo::sharedInfo().deviceProfile().scale;
  const ui::Size size = view.bounds().size;
  const auto bitmap = ui::ImageContext::create(size, scale);
  if (!bitmap) return nullptr;
  cairo_t* cr = bitmap->cairo();
  const ui::Size frame = view.frame().size;
  cairo_save(cr);
  cairo_translate(cr, frame.width / 2, frame.height / 2);
  cairo_scale(cr, frame.width / 2, frame.height / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  ui::setSourceColor(cr, kDropColour);
  cairo_fill(cr);
  return bitmap->image();
}

void FirstScreenViewController::setBubblesSplitAnimation() {
  m_needShowContinue = m_needDisplayContinue;
  const ui::Size row = m_viewBubblesSplitAnimation->bounds().size;
  auto upper = std::make_unique<ui::View>(ui::Rect{{0, 0}, row});
  upper->setBackgroundColor(ui::Color::clear());
  m_viewBubblesSplitAnimationUpperLayer = m_viewBubblesSplitAnimation->addSubview(std::move(upper));

  m_metaballArray.clear();
  // m_menuBtnsArray must not be empty. The first button's width is used as the diameter of every
  // drop.
  m_bubleRadius = m_menuBtnsArray.front()->frame().size.width;
  const double d = m_bubleRadius;
  const ui::Rect dropFrame{row.width / 2 - d / 2, 0, d, d};
  auto makeDrop = [&] {
    auto drop = std::make_unique<ui::ImageView>(dropFrame);
    drop->setBackgroundColor(ui::Color::clear());
    drop->setImage(imageWithViewCircle(*drop));
    drop->setAlpha(1);
    return static_cast<ui::ImageView*>(m_viewBubblesSplitAnimationUpperLayer->addSubview(std::move(drop)));
  };
  // Two drops are always made, and a third when Continue is shown. The carried lists in
  // animationBubbleSplit pair with the drops by this index order.
  m_metaballArray = {makeDrop(), makeDrop()};
  if (m_needShowContinue) m_metaballArray.push_back(makeDrop());

  m_iconImgArray.clear();
  // One icon per name, all invisible and stacked on the drops' start frame until the split moves
  // and fades them.
  for (const char* name : kIconNames) {
    auto icon = std::make_unique<ui::Button>();
    icon->setBackgroundColor(ui::Color::clear());
    icon->setImage(ui::Image::imageNamed(std::string(name) + "_normal"), ui::kControlStateNormal);
    icon->setAlpha(0);
    icon->setFrame(dropFrame);
    m_iconImgArray.push_back(static_cast<ui::Button*>(m_viewBubblesSplitAnimationUpperLayer->addSubview(std::move(icon))));
  }

  for (ui::ImageView* drop : m_metaballArray) {
    drop->setTransform(ui::AffineTransform::scaling(kStartScale, kStartScale));
    drop->setContentMode(ui::ContentMode::ScaleToFill);
  }
  schedule(this, "animationBubbleGrow", kGrowDelay, [this] { animationBubbleGrow(); });

  // The geometry view is added after the drops and icons, so it lies above them. Icons 1 and 2 are
  // then raised over it, and icon 0 stays beneath it until the grow ends.
  std::vector<const ui::View*> bubbles(m_metaballArray.begin(), m_metaballArray.end());
  m_view = static_cast<viewGeometry*>(m_viewBubblesSplitAnimationUpperLayer->addSubview(
      std::make_unique<viewGeometry>(m_viewBubblesSplitAnimation->frame(), std::move(bubbles))));
  m_viewBubblesSplitAnimationUpperLayer->bringSubviewToFront(m_iconImgArray[1]);
  m_viewBubblesSplitAnimationUpperLayer->bringSubviewToFront(m_iconImgArray[2]);
}

void FirstScreenViewController::animationBubbleGrow() {
  // Once the animation is disrupted, the step returns without scheduling another, which ends the
  // chain.
  if (m_setDisruptFirstTimeAnimation) return;
  const int n = s_growStep;
  m_viewSplitBubbleRetouchIcon->setAlpha(1.0 - double(n) / kGrowSteps);
  if (n == kGrowSteps - 1) m_viewSplitBubbleRetouchIcon->setHidden(true);
  const float scale = kGrownScale * interpolate(float(n) / kGrowSteps);
  for (ui::ImageView* drop : m_metaballArray) drop->setTransform(ui::AffineTransform::scaling(scale, scale));

  s_growStep = n + 1;
  if (s_growStep <= kGrowSteps - 1) {
    schedule(this, "animationBubbleGrow", kGrowInterval, [this] { animationBubbleGrow(); });
  } else if (s_growStep == kGrowSteps) {
    // Before splitting, all icons are raised over the geometry view and the real menu bubbles are
    // shown under the drops.
    for (ui::Button* icon : m_iconImgArray) icon->superview()->bringSubviewToFront(icon);
    for (CustomTrackingButton* bubble : m_menuBtnsArray) bubble->setHidden(false);
    schedule(this, "animationBubbleSplit", 0, [this] { animationBubbleSplit(); });
  }
}

void FirstScreenViewController::animationBubbleSplit() {
  if (m_setDisruptFirstTimeAnimation) return;
  const int m = s_splitStep;
  for (ui::ImageView* drop : m_metaballArray) drop->setHidden(false);

  const bool three = m_needShowContinue;
  // The total travel of each outer drop: the whole distance with three drops, half of it with two.
  // The per-step moves are the differences of the eased progress, so they add up to interpolate(1)
  // − 0 = 1 times that amount.
  const double distance = three ? m_spaceBetweenBubbles + m_bubleRadius : 3 * m_spaceBetweenBubbles + m_bubleRadius;
  const float t = interpolate(float(m) / kLastSplitStep);
  const double move = (three ? distance : distance / 2) * std::fabs(t - s_previousSplitProgress);
  s_previousSplitProgress = t;
  const float shrink = kGrownScale - (kGrownScale - 1.0f) * float(m) / kShrinkSteps;

  // What each drop carries: its direction, the bubble and label following it, its icon.
  struct Carried {
    int direction;
    CustomTrackingButton* bubble;
    ui::Label* label;
    ui::Button* icon;
  };
  const std::vector<Carried> carried =
      three ? std::vector<Carried>{{-1, m_menuBtnsArray[0], m_continueLabel, m_iconImgArray[0]},
                                   {0, nullptr, nullptr, m_iconImgArray[1]},
                                   {1, m_menuBtnsArray[2], m_tutorialsLabel, m_iconImgArray[2]}}
            : std::vector<Carried>{{-1, m_menuBtnsArray[0], m_importLabel, m_iconImgArray[1]},
                                   {1, m_menuBtnsArray[1], m_tutorialsLabel, m_iconImgArray[2]}};
  for (size_t i = 0; i < m_metaballArray.size(); ++i) {
    ui::ImageView* drop = m_metaballArray[i];
    const Carried& what = carried[i];
    // Each step moves the drop from where the previous step left it. The middle drop of three has
    // direction 0 and stays put while still carrying its icon.
    const ui::Point centre{drop->center().x + what.direction * move, drop->center().y};
    drop->setCenter(centre);
    if (what.bubble) what.bubble->setCenter(centre);
    if (m <= kShrinkSteps) drop->setTransform(ui::AffineTransform::scaling(shrink, shrink));
    if (what.label) {
      const ui::Rect label = what.label->frame();
      what.label->setFrame({centre.x - label.size.width / 2, label.minY(), label.size.width, label.size.height});
    }
    what.icon->setCenter(centre);
    if (m >= kIconFadeStartStep) {
      // Set once, on the first step that reaches the fade start, and used as the fade's base for
      // every later step and drop.
      if (m_countStep == 0) m_countStep = m;
      what.icon->setAlpha(double(m - m_countStep) / (kLastSplitStep - m_countStep));
      // The icon is reinserted right above its own drop, which keeps it under drops added later.
      m_viewBubblesSplitAnimationUpperLayer->insertSubviewAbove(what.icon->removeFromSuperview(), drop);
    }
  }
  // The geometry view is given the step number and redrawn at every split step.
  m_view->setCounter(float(m));
  m_view->setNeedsDisplay();

  s_splitStep = m + 1;
  if (m <= kLastSplitStep - 1) {
    schedule(this, "animationBubbleSplit", kSplitInterval, [this] { animationBubbleSplit(); });
  } else if (m == kLastSplitStep) {
    finishBubblesSplitAnimation();
    // Cleared right after the final fade is started, not when it completes.
    m_setNeedFirstTimeAnimation = false;
  }
}

void FirstScreenViewController::finishBubblesSplitAnimation() {
  ui::View::animate(
      kEndingDuration, 0, ui::kAnimationOptionCurveLinear,
      [this] {
        // Labels and the info button fade in while the drops' layer fades out over 0.3 s. Null
        // members are skipped.
        for (ui::View* shown : {static_cast<ui::View*>(m_importLabel), static_cast<ui::View*>(m_tutorialsLabel),
                                static_cast<ui::View*>(m_infoLabel), static_cast<ui::View*>(m_continueLabel),
                                static_cast<ui::View*>(m_infoButton)}) {
          if (shown) shown->setAlpha(1);
        }
        m_viewBubblesSplitAnimationUpperLayer->setAlpha(0);
      },
      [this, alive = lifetime()](bool) {
        // If the screen has gone before the fade ends, the completion touches nothing.
        if (alive.expired()) return;
        // The hidden layer stops taking touches, so taps reach the bubbles, which are also raised
        // to the front.
        m_viewBubblesSplitAnimationUpperLayer->setUserInteractionEnabled(false);
        m_viewBubblesSplitAnimationUpperLayer->setHidden(true);
        for (CustomTrackingButton* bubble : m_menuBtnsArray) bubble->superview()->bringSubviewToFront(bubble);
        checkWelcomeScreen();
      });
}

void FirstScreenViewController::checkWelcomeScreen() {
  if (m_defaults.stringForKey(kWelcomeShownKey) == kWelcomeShownValue) return;
  // Only over the start screen itself: a start that opened a photo, or a person who went on to one
  // meanwhile, sees the welcome at a later start.
  const ui::NavigationController* navigation = navigationController();
  // A screen with no navigation controller still passes this check.
  if (navigation != nullptr && navigation->topViewController() != this) return;
  if (!showWelcomeScreen()) return;
  // The key is written only after showWelcomeScreen succeeds, so a refused showing is tried again
  // at a later start.
  m_defaults.setObject(kWelcomeShownKey, platform::PropertyList::string(kWelcomeShownValue));
  m_defaults.synchronize();
}
