// The about page and the retouching article pushed on a help stack above the "Info" page, as the
// settings-and-help table pushes them, in a window of a chosen device.
#pragma once

#include "HelpScreenFixture.h"
#include "Retouch/Help/AboutRetouching.h"
#include "Retouch/Help/AboutTheAppVC.h"

#include <memory>

class AboutPagesTest : public HelpScreenTest {
 protected:
  AboutTheAppVC& pushAboutTheApp() { return pushAboveInfo(std::make_unique<AboutTheAppVC>()); }
  AboutRetouching& pushAboutRetouching() { return pushAboveInfo(std::make_unique<AboutRetouching>()); }

  // The help stack has the black translucent bar, so the page takes the whole window.
  template <typename Page>
  Page& pushAboveInfo(std::unique_ptr<Page> page) {
    auto beneath = std::make_unique<ui::ViewController>();
    beneath->setTitle("Info");
    auto stack = std::make_unique<ui::NavigationController>(std::move(beneath));
    stack->navigationBar().setTranslucent(true);
    stack->navigationBar().setBarTintColor(ui::Color::black());
    Page* shown = page.get();
    stack->pushViewController(std::move(page), false);
    m_stack = stack.get();
    presenter().presentViewController(std::move(stack), false);
    advance(0.1);
    return *shown;
  }

  ui::NavigationController* stack() const { return m_stack; }

 private:
  ui::NavigationController* m_stack = nullptr;
};

class AboutTheAppTest : public AboutPagesTest {};
