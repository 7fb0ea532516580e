// The about page pushed on a help stack above the "Info" page, as the settings-and-help table pushes
// it, in a window of a chosen device.
#pragma once

#include "HelpScreenFixture.h"
#include "Retouch/Help/AboutTheAppVC.h"

#include <memory>

class AboutTheAppTest : public HelpScreenTest {
 protected:
  // The help stack has the black translucent bar, so the page takes the whole window.
  AboutTheAppVC& pushAboutTheApp() {
    auto beneath = std::make_unique<ui::ViewController>();
    beneath->setTitle("Info");
    auto stack = std::make_unique<ui::NavigationController>(std::move(beneath));
    stack->navigationBar().setTranslucent(true);
    stack->navigationBar().setBarTintColor(ui::Color::black());
    auto page = std::make_unique<AboutTheAppVC>();
    AboutTheAppVC* shown = page.get();
    stack->pushViewController(std::move(page), false);
    presenter().presentViewController(std::move(stack), false);
    advance(0.1);
    return *shown;
  }
};
