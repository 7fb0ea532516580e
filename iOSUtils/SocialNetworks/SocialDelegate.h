// The host of the sharing back-ends: the screen they run over, which shows their wait indicators.
#pragma once

#include <functional>
#include <string>

namespace ui {
class View;
}

class SocialDelegate {
 public:
  virtual ~SocialDelegate() = default;
  // The wait of a back-end's request, which the person may cancel: onCancel ends the request, and
  // the back-end then removes the wait and shows its failure alert. The host runs onCancel at most
  // once, and never after the wait has been removed.
  virtual void DisplayWaitingCursorForSocialWithTitle(const std::string& title, std::function<void()> onCancel) = 0;
  // Removes the indicator of either kind.
  virtual void RemoveWaitingCursorForSocial() = 0;
  // A general wait indicator, for a back-end's sign-in page that loads; a host that has none
  // shows nothing.
  virtual void DisplayWaitingCursorWithTitle(const std::string& /*title*/) {}
  // The host's root view, for geometry and dimming layers; null when the host offers none. (Named
  // apart from a view controller's own view(), which a host usually also is.)
  virtual ui::View* socialView() { return nullptr; }
  // Whether the host closes a back-end's view itself (closeSocialView); a host that does not
  // answers false and the back-end ends itself.
  virtual bool closeSocialView() { return false; }
};
