// The quick hints under the top bar (the tool tips among them) and the tool-help overlay.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/Sources/UserInterface/HelpViewMaker.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"
#include "platform/ui/View.h"

namespace {

// A fading hint rises this far.
constexpr double kEditingRootMenuQuickHintRise = 4;

// Removal's parameters 0 to 2 and the clone stamp get localized names. "Brushes" is returned as
// written. Any other tool or parameter gives an empty string, which shows no hint.
std::string editingRootMenuToolTip(int tool, int parameter) {
  const platform::Bundle& bundle = platform::Bundle::mainBundle();
  switch (tool) {
    case EditingRootMenu::KToolRemoval:
      switch (parameter) {
        case 0:
          return bundle.localizedString("Object Removal");
        case 1:
          return bundle.localizedString("Line Removal");
        case 2:
          return bundle.localizedString("Quick Repair");
        default:
          return "";
      }
    case EditingRootMenu::KToolCloneStamp:
      return bundle.localizedString("Clone Stamp");
    case EditingRootMenu::KToolBrushes:
      return "Brushes";
    default:
      return "";
  }
}

}  // namespace

void EditingRootMenu::showTooltipForActiveTool(int tool, int parameter) {
  const std::string tip = editingRootMenuToolTip(tool, parameter);
  // A tool without a tip shows no empty hint.
  if (!tip.empty()) showQuickHintWithText(utf8ChangeCase(tip, false));
}

void EditingRootMenu::showQuickHintWithText(const std::string& text) {
  checkMainThread();
  if (m_rootMenuView == nullptr) return;
  // Cyrillic text has its case changed the other way from the tool tip's.
  const std::string shown = LanguageLook::current().cyrillic ? utf8ChangeCase(text, true) : text;
  EditingRootMenuTransientViews& views = *m_transientViews;
  // A hint already held is retitled rather than doubled, and its timer is restarted below.
  if (QuickHintView* hint = views.quickHintView.get()) {
    hint->setNewTitle(shown);
  } else if (QuickHintMaker* maker = QuickHintMaker::installed()) {
    const ui::Rect root = m_rootMenuView->frame();
    const double barHeight = topBarHeight();
    // Under the top bar wherever it stands (under the host's bar in the plug-in).
    const double y = m_isExtension && m_topToolbarView ? m_topToolbarView->frame().maxY() : barHeight;
    std::unique_ptr<QuickHintView> made =
        maker->makeQuickHint(shown, root.size, ui::Rect(0, y, root.size.width, barHeight));
    // A maker that makes nothing leaves no hint and sets no timer.
    if (made == nullptr) return;
    // The new hint starts transparent and fades in over KQuickHintFadeDuration.
    made->setAlpha(0);
    made->setDelegate(&views);
    QuickHintView* hint = static_cast<QuickHintView*>(m_rootMenuView->addSubview(std::move(made)));
    views.quickHintView = EditingRootMenuHeldView<QuickHintView>(hint);
    ui::View::animate(KQuickHintFadeDuration, [hint] { hint->setAlpha(1); });
  } else {
    // With no hint held and no maker installed there is nothing to time.
    return;
  }
  platform::RunLoop& loop = platform::RunLoop::main();
  // Cancelling first leaves one pending hide, so each new text pushes the hide KQuickHintDuration
  // later.
  loop.cancelPreviousPerformRequests({this, "hideQuickHint", {}});
  loop.performAfterDelay({this, "hideQuickHint", {}}, KQuickHintDuration, [this] { hideQuickHint(); });
}

void EditingRootMenu::hideQuickHint() {
  checkMainThread();
  QuickHintView* hint = m_transientViews->quickHintView.get();
  // A tapped hint stays up. Only the next showQuickHintWithText sets another timer to hide it.
  if (hint == nullptr || hint->isTapped()) return;
  // Forgotten at once: a hint asked for during the fade is a new one.
  m_transientViews->quickHintView = {};
  hint->setDelegate(nullptr);
  // The fading hint is held only for the completion, which removes it if it still exists.
  const EditingRootMenuHeldView<QuickHintView> fading(hint);
  ui::View::animate(KQuickHintFadeDuration, [hint] {
    ui::Rect frame = hint->frame();
    frame.origin.y -= kEditingRootMenuQuickHintRise;
    hint->setFrame(frame);
    hint->setAlpha(0);
  }, [fading](bool) {
    if (QuickHintView* gone = fading.get()) gone->removeFromSuperview();
  });
}

void EditingRootMenu::showHelpViewWithText(const std::string& text) {
  checkMainThread();
  HelpViewMaker* maker = HelpViewMaker::installed();
  // The plug-in shows no tool help.
  if (maker == nullptr || m_rootMenuView == nullptr || m_isExtension) return;
  // The help view is not held anywhere, so nothing in this root menu removes it.
  std::unique_ptr<ui::View> made = maker->makeHelpView(text, *m_rootMenuView);
  if (made == nullptr) return;
  made->setAlpha(0);
  ui::View* help = m_rootMenuView->addSubview(std::move(made));
  // The overlay starts transparent and fades in over KHelpViewFadeDuration through the counted
  // animation.
  animateCounted(KHelpViewFadeDuration, 0, 0, [help] { help->setAlpha(1); });
}
