// The screen in front: the last of the screens presented one over another.
#pragma once

namespace ui {

class NavigationController;
class ViewController;

// The screen shown in front of from: from itself, or the last screen of those presented one over
// another from it. Main thread only.
ViewController& frontMostScreen(ViewController& from);
// The screen shown in front of a navigation stack: the last of those presented over the navigation,
// or else over its top screen; the top screen itself when none is (the navigation when it has no
// screen). Main thread only.
ViewController& frontMostScreenOfNavigation(NavigationController& navigation);
// The screen in front of the application's window; null when there is no application, no window
// or a window that shows no screen. Main thread only.
ViewController* frontMostScreenOfWindow();

}  // namespace ui
