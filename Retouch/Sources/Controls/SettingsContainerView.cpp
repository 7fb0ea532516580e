// Puts the brush settings on the editing screen and takes them away.
#include "Retouch/Sources/Controls/SettingsContainerView.h"

#include "Retouch/Sources/Controls/BrushPanelsDevice.h"
#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/SettingsContainerPulse.h"
#include "Retouch/Sources/Controls/TouchWatcher.h"
#include "platform/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace {

const ui::Color kSettingsStripColor = ui::Color::rgb(26, 30, 41, 0.8);

// Panels without sliders are as high as half their pressed-choice background.
double settingsChoicePanelHeight() {
  // A missing image gives a height of 0 for panels without sliders.
  const ui::ImagePtr image = ui::Image::imageNamed("line_bg_quick_active");
  return image ? image->size().height / 2 : 0;
}

double settingsShorterSide(const ui::Rect& frame) { return std::min(frame.size.width, frame.size.height); }
double settingsLongerSide(const ui::Rect& frame) { return std::max(frame.size.width, frame.size.height); }

// "(integer part of W - pw) / 2 in integer division".
double settingsCentredX(double width, double panelWidth) {
  // The width is truncated before subtracting and the difference cut to an int before halving: W
  // 375.6 and pw 300 give (375 - 300) / 2 = 37.
  return static_cast<double>(static_cast<int>(std::trunc(width) - panelWidth) / 2);
}

}  // namespace

void SettingsHeldView::remove() const {
  // get() gives null once the view's lifetime ended, so removing a view already destroyed does
  // nothing.
  if (ui::View* view = get()) view->removeFromSuperview();
}

SettingsContainerView::SettingsContainerView(const ui::Rect& containerFrame) : m_containerFrame(containerFrame) {}

SettingsContainerView::~SettingsContainerView() {
  // The pending close timer calls hidePanels on this container, and the preview, kept alive by the
  // root view, would still report to it.
  if (m_closeTimer) m_closeTimer->invalidate();
  if (BrushVisualSettingsContentView* preview = previewView()) preview->setDelegate(nullptr);
}

BrushVisualSettingsContentView* SettingsContainerView::previewView() const {
  // The only view ever held here is the BrushVisualSettingsContentView made in
  // createBrushSettingsVisualPanelWithCount, which the cast relies on; null when none is held or
  // it is gone.
  return static_cast<BrushVisualSettingsContentView*>(m_brushVisualSettingsPanel.get());
}

double SettingsContainerView::firstLayoutPanelHeight() const {
  // Zero parameters take the choice panel's image height, truncated; two or more take 141 on a pad
  // or 126 otherwise; any other count, negative included, takes 47 or 42.
  if (m_countOfParameters == 0) return std::trunc(settingsChoicePanelHeight());
  const bool pad = brushpanels::isPad();
  if (m_countOfParameters >= 2) return pad ? 141 : 126;
  return pad ? 47 : 42;
}

double SettingsContainerView::panelHeight(bool padWide, bool phoneLandscape) const {
  // Zero parameters take the image height untruncated; a wide pad row takes 47 and a phone
  // landscape row 42 whatever the count; anything else falls back to the first layout height.
  if (m_countOfParameters == 0) return settingsChoicePanelHeight();
  if (padWide) return 47;
  if (phoneLandscape) return 42;
  return firstLayoutPanelHeight();
}

void SettingsContainerView::showBrushSettingsView(int count, int type, const std::string& title, bool build,
                                                  ui::View* rootView) {
  // Stored first because firstLayoutPanelHeight and createBrushSettingsVisualPanelWithCount read
  // them.
  m_countOfParameters = count;
  m_containerRootView = rootView;
  const double e = firstLayoutPanelHeight();
  const double y0 = m_containerFrame.minY();
  const double W = m_containerFrame.size.width;
  const double H = m_containerFrame.size.height;

  if (m_brushSettingsPanel) {
    // The panel goes at once (its controls no longer report); its view fades with the strip,
    // which the new panel takes over.
    std::vector<SettingsHeldView> fading{m_slidersView};
    // Destroys the panel object at once; its view stays under the root view until the fade
    // completion below removes it.
    m_brushSettingsPanel.reset();
    ui::View* strip = m_slidersBGView.get();
    animateCounted(kFadeDuration, 0, 0, [&] {
      for (const SettingsHeldView& view : fading) {
        if (ui::View* shown = view.get()) shown->setAlpha(0);
      }
      if (strip) strip->setAlpha(0);
    }, [fading](bool) {
      for (const SettingsHeldView& view : fading) view.remove();
    });
  }

  // Only with build and a root view are the preview, the strip and the panel created and laid out.
  if (build && rootView) {
    createBrushSettingsVisualPanelWithCount(count);
    // Everything new starts transparent and is faded in by the appear animation at the end.
    previewView()->setAlpha(0);
    const ui::Rect root = rootView->frame();
    // Panel width: the root's shorter side on a phone; on a pad the free width when it is at most
    // half the screen's shorter side, else 0.7 of the root's shorter side, so a 700-wide area on a
    // 768 x 1024 root gives 537.6.
    double pw = settingsShorterSide(root);
    if (brushpanels::isPad()) {
      pw = W <= brushpanels::screenSide(true) / 2 ? W : 0.7 * settingsShorterSide(root);
    }
    ui::View* strip = m_slidersBGView.get();
    // A strip still living under this root view is reused, including one the old panel just faded
    // out, and is faded in again below; otherwise a new one is made.
    if (!strip || strip->superview() != rootView) {
      auto created = std::make_unique<ui::View>(ui::Rect{0, y0 + H - e, pw, e});
      created->setAlpha(0);
      watchTouches(*created);
      strip = rootView->addSubview(std::move(created));
      m_slidersBGView = SettingsHeldView(strip);
    }
    strip->setBackgroundColor(kSettingsStripColor);

    // The panel gets this container as its delegate and a first frame at the bottom of the free
    // area; it is moved again below.
    m_brushSettingsPanel =
        std::make_unique<BrushSettingsPanelView>(ui::Rect{0, y0 + H - e, pw, e}, rootView, this, count, type, title);
    ui::View* panelView = m_brushSettingsPanel->getView();
    watchTouches(*panelView);
    m_slidersView = SettingsHeldView(panelView);
    panelView->setAlpha(0);
    // Brought to the front so the strip stays under the panel.
    rootView->bringSubviewToFront(panelView);

    const double x = settingsCentredX(W, pw);
    // The panel's own height decides the strip: a panel at y 600 and 42 high with a margin of 10
    // gives a strip from 590, 52 high.
    const double panelH = panelView->frame().size.height;
    const double y = std::trunc(y0 + H - panelH);
    panelView->setFrame({x, y, pw, panelH});
    strip->setFrame({x, y - stripMargin(), pw, panelH + stripMargin()});
    // The portrait placement is made first; a landscape area runs fitScreenWithSize (which goes on
    // to the pad layout on a pad) and a portrait pad runs the pad layout, each laying panel and
    // preview out again.
    placePreview({W, H}, true);
    if (W > H) {
      fitScreenWithSize({W, H});
    } else if (brushpanels::isPad()) {
      fitiPadScreenWithSize({W, H});
    }
  }

  notifyToolMenuSettingsDidAppear();
  // Read through the held views, so views gone by now give null and are skipped.
  ui::View* preview = previewView();
  ui::View* panelView = m_slidersView.get();
  ui::View* strip = m_slidersBGView.get();
  // Without build the block changes nothing, so such a call only fades out an earlier panel.
  animateCounted(kAppearDuration, 0, ui::kAnimationOptionCurveEaseOut, [&] {
    if (!build) return;
    for (ui::View* view : {preview, panelView, strip}) {
      if (view) view->setAlpha(1);
    }
  });
}

void SettingsContainerView::createBrushSettingsVisualPanelWithCount(int count) {
  // Preview side: fixed on a pad, else the screen's shorter side divided by the phone divisor,
  // truncated.
  const double s = brushpanels::isPad() ? BrushVisualSettingsContentView::kPadPreviewSide
                                        : std::trunc(getSmallScreenSideWidth(true) /
                                                     BrushVisualSettingsContentView::kPhonePreviewDivisor);
  // A preview still alive is reused: its delegate is set again and it is moved under the current
  // root view.
  if (!previewView()) {
    const double W = m_containerFrame.size.width;
    const double H = m_containerFrame.size.height;
    // Centred in the free area's size without its top offset; showBrushSettingsView then places it
    // with placePreview.
    auto preview = std::make_unique<BrushVisualSettingsContentView>(ui::Rect{(W - s) / 2, (H - s) / 2, s, s}, count,
                                                                    m_previewCoversRootView);
    if (m_previewCoversRootView) {
      preview->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
      coverRootView(*preview);
    }
    if (count == 0) {
      preview->hideBrushVisualRadiusPanel();
      preview->hideBrushVisualSliders();
    }
    preview->setDelegate(this);
    // Needs m_containerRootView set, as showBrushSettingsView does before calling; the root view
    // owns the preview and the container keeps only a held view.
    m_brushVisualSettingsPanel = SettingsHeldView(m_containerRootView->addSubview(std::move(preview)));
    return;
  }
  BrushVisualSettingsContentView* preview = previewView();
  preview->setDelegate(this);
  if (preview->superview() != m_containerRootView) {
    // removeFromSuperview hands back ownership, which the new root view takes.
    if (auto owned = preview->removeFromSuperview()) m_containerRootView->addSubview(std::move(owned));
  }
}

// The preview centred across the free area and in the space above the strip.
void SettingsContainerView::placePreview(const ui::Size& area, bool portrait) {
  BrushVisualSettingsContentView* preview = previewView();
  if (!preview) return;
  if (m_previewCoversRootView) {
    coverRootView(*preview);
    return;
  }
  const ui::Size size = preview->frame().size;
  const ui::View* strip = m_slidersBGView.get();
  // The strip's current height, 0 without a strip, is taken off the area before centring: height
  // 600, strip 52, preview 200 and top 64 give y 238.
  const double stripHeight = strip ? strip->frame().size.height : 0;
  const double x = (area.width - size.width) / 2;
  const double y0 = m_containerFrame.minY();
  // Only the portrait y is truncated.
  if (portrait) {
    preview->updateControlsForPortOrientationWithFrame(
        {x, std::trunc(y0 + (area.height - stripHeight - size.height) / 2), size.width, size.height});
  } else {
    preview->updateControlsForLandOrientationWithFrame(
        {x, y0 + (area.height - stripHeight - size.height) / 2, size.width, size.height});
  }
}

void SettingsContainerView::coverRootView(BrushVisualSettingsContentView& preview) const {
  if (!m_containerRootView) return;
  const ui::Size root = m_containerRootView->frame().size;
  preview.setFrame({0, 0, root.width, root.height});
  const ui::Size circle = preview.getBrushVisualRadiusPanelSize();
  // The circle is centred across and its top a quarter down: a 400 x 800 root and a 100-wide
  // circle put it at 150, 200.
  preview.setBrushVisualRadiusPanelOrigin({(root.width - circle.width) / 2, root.height / 4});
}

void SettingsContainerView::fitScreenWithSize(const ui::Size& size) {
  // A pad always takes the pad layout; a phone needs both a panel and a root view.
  if (brushpanels::isPad()) {
    fitiPadScreenWithSize(size);
    return;
  }
  if (!m_brushSettingsPanel || !m_containerRootView) return;
  const double W = size.width;
  const ui::Rect root = m_containerRootView->frame();
  // Phone landscape: one row, two or more parameters as wide as the screen's longer side, fewer as
  // the shorter side or W if smaller, centred across the root's longer side: root 844 wide, one
  // parameter, shorter side 390 give pw 390 at x 227.
  if (W > size.height) {
    const double e = panelHeight(false, true);
    const double pw = m_countOfParameters >= 2 ? getSmallScreenSideWidth(false)
                                               : std::min(W, getSmallScreenSideWidth(true));
    layOutOneRow(size, std::trunc((settingsLongerSide(root) - pw) / 2), pw, e);
    return;
  }
  // Phone portrait stacks the panel at the root's shorter side.
  layOutStacked(size, settingsShorterSide(root));
}

void SettingsContainerView::fitiPadScreenWithSize(const ui::Size& size) {
  if (!m_brushSettingsPanel) return;
  const double W = size.width;
  const double H = size.height;
  const double shorter = getSmallScreenSideWidth(true);
  // A free width over half the screen's shorter side lays one row: p is that shorter side for a
  // landscape area at least 0.4 of it wide or with no parameters, else W, and fewer than two
  // parameters take half of p: 1024 x 700 with one parameter on a 768 side gives pw 384 at x 320.
  if (W > shorter / 2) {
    const double e = panelHeight(true, false);
    double p = W;
    if ((W > H && W >= 0.4 * shorter) || m_countOfParameters == 0) p = shorter;
    const double pw = m_countOfParameters < 2 ? p / 2 : p;
    layOutOneRow(size, std::trunc((W - pw) / 2), pw, e);
    return;
  }
  // A narrower area stacks the panel at the free width.
  layOutStacked(size, W);
}

void SettingsContainerView::layOutOneRow(const ui::Size& size, double x, double pw, double e) {
  // Puts the panel's bottom on the free area's bottom: height 700, e 47 and top 64 give y 717.
  const double y = size.height - e + m_containerFrame.minY();
  // Two or more parameters use the landscape arrangement of the controls.
  if (m_countOfParameters >= 2) {
    m_brushSettingsPanel->updateControlsToFitLandscapeSize({x, y, pw, e});
  } else {
    m_brushSettingsPanel->updateControlsToFitSize({x, y, pw, e});
  }
  const double m = stripMargin();
  // The strip spans the whole width from x 0, stripMargin taller than the panel.
  if (ui::View* strip = m_slidersBGView.get()) strip->setFrame({0, y - m, size.width, e + m});
  placePreview(size, false);
}

void SettingsContainerView::layOutStacked(const ui::Size& size, double pw) {
  const double e = panelHeight(false, false);
  const double y = size.height + m_containerFrame.minY() - e;
  // Two or more parameters use the portrait arrangement; the controls are fitted at x 0 and the
  // panel's frame is then centred.
  if (m_countOfParameters >= 2) {
    m_brushSettingsPanel->updateControlsToFitPortraitSize({0, y, pw, e});
  } else {
    m_brushSettingsPanel->updateControlsToFitSize({0, y, pw, e});
  }
  const double x = settingsCentredX(size.width, pw);
  m_brushSettingsPanel->getView()->setFrame({x, y, pw, e});
  if (ui::View* strip = m_slidersBGView.get()) {
    const double m = stripMargin();
    strip->setFrame({x, y - m, pw, e + m});
    // Unlike the row layout, this makes the strip visible at once, whatever alpha it had.
    strip->setAlpha(1);
  }
  placePreview(size, true);
}

void SettingsContainerView::setCurrentSliderValues(const std::vector<float>& values) {
  // Each of panel and preview gets the values only if it exists.
  if (m_brushSettingsPanel) m_brushSettingsPanel->setCurrentSliderValues(values);
  if (BrushVisualSettingsContentView* preview = previewView()) preview->setCurrentSliderValues(values);
}

void SettingsContainerView::setCurrentSettingsValue(float value, int sliderType) {
  if (m_brushSettingsPanel) m_brushSettingsPanel->setCurrentValue(value, sliderType);
}

void SettingsContainerView::brushSettingsSliderValueChanged(float value, int parameter) {
  // A change from the panel reaches the preview first, then the delegate.
  if (BrushVisualSettingsContentView* preview = previewView()) preview->setValue(value, parameter);
  if (m_delegate) m_delegate->settingsSliderValueChanged(value, parameter);
}

void SettingsContainerView::hideCircleViewPanel() {
  ui::View* preview = previewView();
  if (!preview) return;
  // Only the alpha changes; the preview stays in its superview and is still held.
  animateCounted(kFadeDuration, 0, 0, [preview] { preview->setAlpha(0); });
}

void SettingsContainerView::showCircleViewIfCreated() {
  ui::View* preview = previewView();
  if (!preview) return;
  animateCounted(kFadeDuration, 0, 0, [preview] { preview->setAlpha(1); });
}

void SettingsContainerView::watchTouches(ui::View& view) {
  // The recogniser belongs to the view, which may outlive the container while it fades; the weak
  // pointer to m_lifetime expires with the container, so the callback then neither reads
  // m_delegate nor touches this.
  view.addGestureRecognizer(std::make_unique<TouchWatcher>([this, alive = std::weak_ptr<const void>(m_lifetime)] {
    if (!alive.expired() && m_delegate) m_delegate->settingsPanelTouched();
  }));
}

void SettingsContainerView::fadeOutAndRemove(std::vector<SettingsHeldView> views) {
  // Taken by value so the completion keeps its own copy; the block only fades, and the completion
  // removes the views still alive.
  animateCounted(kFadeDuration, 0, 0, [&views] {
    for (const SettingsHeldView& view : views) {
      if (ui::View* shown = view.get()) shown->setAlpha(0);
    }
  }, [views](bool) {
    for (const SettingsHeldView& view : views) view.remove();
  });
}

void SettingsContainerView::hidePanels() {
  // The preview goes first, then the panel; the delegate is told last.
  hideBrushSettingsVisualPanel();
  hideBrushSettingsPanel();
  // The owner may release the container here: nothing of it is touched afterwards.
  if (m_delegate) m_delegate->handleSettingsPanelDisappear();
}

void SettingsContainerView::hideBrushSettingsVisualPanel() {
  BrushVisualSettingsContentView* preview = previewView();
  // Only a preview under the current root view is faded; one elsewhere is left as it is and stays
  // held.
  if (!preview || !m_containerRootView || preview->superview() != m_containerRootView) return;
  // A preview on its way out takes no more taps to this container.
  preview->setDelegate(nullptr);
  preview->setUserInteractionEnabled(false);
  // The covering preview hides the photo: it goes from sight at once.
  if (m_previewCoversRootView) preview->setAlpha(0);
  fadeOutAndRemove({m_brushVisualSettingsPanel});
  // Cleared at once, so a later show builds a new preview while this one fades.
  m_brushVisualSettingsPanel = {};
}

void SettingsContainerView::hideBrushSettingsPanel() {
  if (!m_brushSettingsPanel) return;
  // The panel object goes at once; its view and the strip fade only while the view is still under
  // the current root view.
  m_brushSettingsPanel.reset();
  ui::View* panelView = m_slidersView.get();
  if (panelView && m_containerRootView && panelView->superview() == m_containerRootView) {
    fadeOutAndRemove({m_slidersView, m_slidersBGView});
  }
  // Cleared in every case, so the next show builds a new strip.
  m_slidersView = {};
  m_slidersBGView = {};
}

void SettingsContainerView::onBrushSettingsApplyCancelBtnPressed(ui::View* /*sender*/) {
  // Told before hideBrushSettingsPanel destroys it; unlike hidePanels the preview is kept.
  if (m_brushSettingsPanel) m_brushSettingsPanel->setIsGoingToHide(true);
  hideBrushSettingsPanel();
  if (m_delegate) m_delegate->handleSettingsPanelDisappear();
}

void SettingsContainerView::hideBrushsettingsPanels(ui::Button& sender) {
  playSettingsClosePulse(sender.imageView());
  // A second press restarts the delay, so hidePanels runs once, kSettingsClosePulseDelay after the
  // last press; the destructor invalidates the timer, whose callback uses this.
  if (m_closeTimer) m_closeTimer->invalidate();
  m_closeTimer = platform::RunLoop::main().scheduleTimer(kSettingsClosePulseDelay, false,
                                                         [this](platform::Timer&) { hidePanels(); });
}

double SettingsContainerView::getSettingsPanelHeight() const {
  const ui::View* strip = m_slidersBGView.get();
  // The strip's height, which includes stripMargin above the panel; 0 without a strip.
  return strip ? strip->frame().size.height : 0;
}

double SettingsContainerView::getSmallSuperviewFrameSideWidth(bool shorter) const {
  // 0 without a root view.
  if (!m_containerRootView) return 0;
  const ui::Rect frame = m_containerRootView->frame();
  return shorter ? settingsShorterSide(frame) : settingsLongerSide(frame);
}

// The screen's side, not the root view's: the flag chooses the shorter or the longer.
double SettingsContainerView::getSmallScreenSideWidth(bool shorter) { return brushpanels::screenSide(shorter); }
