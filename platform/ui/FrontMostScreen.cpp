// The screen in front: the last of the screens presented one over another.
#include "platform/ui/FrontMostScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController& frontMostScreen(ViewController& from) {
  ViewController* front = &from;
  while (front->presentedViewController() != nullptr) front = front->presentedViewController();
  return *front;
}

ViewController& frontMostScreenOfNavigation(NavigationController& navigation) {
  ViewController* top = navigation.topViewController();
  // A screen presented over the navigation itself covers the top screen, so the chain starts from
  // the navigation. The same happens when the stack is empty.
  if (navigation.presentedViewController() != nullptr || top == nullptr) return frontMostScreen(navigation);
  return frontMostScreen(*top);
}

ViewController* frontMostScreenOfWindow() {
  Application* application = Application::sharedApplication();
  // Each link may be missing. The result is null at the first absent link, without dereferencing
  // it.
  Window* window = application != nullptr ? application->window() : nullptr;
  ViewController* root = window != nullptr ? window->rootViewController() : nullptr;
  return root != nullptr ? &frontMostScreen(*root) : nullptr;
}

}  // namespace ui
