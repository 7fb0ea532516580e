// The older about pages pushed above a plain page on a navigation controller without its bar, as
// the program's stack holds its screens, in a window of a chosen device; test access to their views.
#pragma once

#include "HelpScreenFixture.h"
#include "Retouch/Help/AboutViewController.h"
#include "Retouch/Help/AboutViewControllerQuick.h"

#include <memory>

class AboutViewControllerTestApi {
 public:
  explicit AboutViewControllerTestApi(AboutViewController& page) : m_page(page) {}

  ui::Button& back() const { return *m_page._btnBack; }
  ui::TableView& table() const { return *m_page._aboutTable; }
  ui::Button* rowButton(int row) const {
    return row == 0 ? m_page._btnReview : row == 1 ? m_page._btnSupport : m_page._btnEmail;
  }
  ui::Button& link() const { return *m_page._btnBruncor; }
  ui::Label& sitesTitle() const { return *m_page._labelTextSitesTitle; }
  ui::Button& facebook() const { return *m_page._btnFacebook; }
  ui::Button& twitter() const { return *m_page._btnTwitter; }
  ui::Button& instagram() const { return *m_page._btnInstaghram; }
  ui::View& textBlock() const { return *m_page._viewEnteringText; }
  ui::View& sites() const { return *m_page._viewSites; }
  ui::Label& copyright() const { return *m_page._labelTextCopyRight; }
  ui::Label& title() const { return *m_page._labelTopText; }
  ui::Label& productText() const { return *m_page._labelMainText; }
  ui::Label& moreAt() const { return *m_page._labelEndText; }
  ui::ScrollView& scroll() const { return *m_page._scrollView; }
  ui::ImageView* butterfly() const { return m_page._imageView_Butterfly; }
  ui::View* separatorTop() const { return m_page._separatorTop; }

 private:
  AboutViewController& m_page;
};

class AboutViewControllerQuickTestApi {
 public:
  explicit AboutViewControllerQuickTestApi(AboutViewControllerQuick& page) : m_page(page) {}

  ui::TableView& table() const { return *m_page._aboutTable; }
  ui::ScrollView& green() const { return *m_page._viewGreen; }
  ui::ScrollView& site() const { return *m_page._viewSite; }
  ui::ScrollView& share() const { return *m_page._viewShare; }
  ui::Label& productText() const { return *m_page._lblFirstPageTopText; }
  ui::Label& copyright() const { return *m_page._lblCopyRight; }
  ui::View& shareView(int tag) const { return *m_page._viewShare->viewWithTag(tag); }

 private:
  AboutViewControllerQuick& m_page;
};

// Pushes a page above a root page (a plain one unless the test gives its own) and presents the
// stack over the window's screen.
class OlderAboutPagesTest : public HelpScreenTest {
 protected:
  template <typename Page>
  Page& pushPage(std::unique_ptr<Page> page, std::unique_ptr<ui::ViewController> root = nullptr) {
    auto stack = std::make_unique<ui::NavigationController>(root ? std::move(root) : std::make_unique<ui::ViewController>());
    stack->setNavigationBarHidden(true);
    Page* shown = page.get();
    stack->pushViewController(std::move(page), false);
    m_aboutStack = stack.get();
    presenter().presentViewController(std::move(stack), false);
    advance(0.1);
    return *shown;
  }

  ui::NavigationController* aboutStack() const { return m_aboutStack; }

 private:
  ui::NavigationController* m_aboutStack = nullptr;
};
