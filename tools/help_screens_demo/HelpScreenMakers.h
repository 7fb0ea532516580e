// The help screens the demo can show, by class name.
#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// How the demo presents a screen: on its own, as the root of a navigation controller (with or
// without its bar), or pushed onto one above a plain page (for screens with a back button).
enum class HelpScreenHolder { Alone, NavigationRoot, NavigationRootWithoutBar, PushedOnNavigation };

struct HelpScreenMaker {
  std::function<std::unique_ptr<ui::ViewController>()> make;
  HelpScreenHolder holder;
};

// Class name (with a suffix where one class has two uses) to maker.
const std::map<std::string, HelpScreenMaker>& helpScreenMakers();
