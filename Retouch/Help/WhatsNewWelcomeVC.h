// The welcome pager of the first launch and the what's-new page of the help stack: three looping
// feature videos with their titles, page dots, and a Get Started bar or the help bar buttons.
#pragma once

#include "Retouch/Help/WhatsNewWelcomeLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// One page: the bundle video and its first-frame still, the localised title and description.
struct WhatsNewWelcomeItem {
  std::string videoName;
  std::string format;
  std::string title;
  std::string description;
  std::string firstFrameImgName;
};

// Built in code from the view's size on its first layout; the videos come from the bundle. Page i's
// container is tagged 100 + i, its player view and still i, its title label 0, its description 1,
// its marker 200; dot i is tagged i. Lives on the main thread; the players it owns stop before it
// goes, and it stops hearing them and the application then.
class WhatsNewWelcomeVC : public ui::ViewController, private ui::ScrollViewDelegate {
 public:
  static constexpr int kPageContainerTag = 100;
  static constexpr int kMarkerTag = 200;
  static constexpr int kPageTitleTag = 0;
  static constexpr int kPageDescriptionTag = 1;
  static constexpr double kDotGap = 20;
  static constexpr double kStillFadeDelay = 0.2;
  static constexpr double kStillFadeDuration = 0.2;
  static constexpr const char* kActiveDot = "pager_active.png";
  static constexpr const char* kInactiveDot = "pager_not_active.png";
  static constexpr const char* kMarkerImage = "welcome_triangle";
  static constexpr const char* kSubTitleKey = "It's a huge update we put our soul into.";
  static constexpr const char* kGetStartedKey = "Get Started";
  static constexpr const char* kBackTitleKey = "Info";
  static constexpr const char* kWrongInitialiserWarning =
      "Custom Warning: create view using - (id)initWithNibName:(NSString *)nibNameOrNil bundle:(NSBundle *)nibBundleOrNil "
      "andViewType:(EWelcomeViewType) welcomeViewType";

  explicit WhatsNewWelcomeVC(EWelcomeViewType welcomeViewType);
  // The inherited way to make it: the welcome type, with a warning in the log.
  WhatsNewWelcomeVC();
  ~WhatsNewWelcomeVC() override;

  EWelcomeViewType welcomeViewType() const { return m_welcomeViewType; }
  int indexOfPage() const { return m_indexOfPage; }
  const std::vector<WhatsNewWelcomeItem>& items() const { return m_whatsNewItemsArray; }
  // Empty until the first layout has built the content.
  const std::vector<std::unique_ptr<ui::MoviePlayer>>& players() const { return m_videoViewsArray; }
  const std::vector<ui::ImageView*>& firstFrameViews() const { return m_firstFrameViewsViewsArray; }
  ui::Label* welcomeTitleLabel() const { return m_welcomeTitleLabel; }
  ui::Label* subTitleLabel() const { return m_subTitleLabel; }
  ui::ScrollView* scrollView() const { return m_scrollView; }
  ui::View* pagerView() const { return m_pagerView; }
  ui::Button* getStartedButton() const { return m_getStartedBtn; }

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;
  bool prefersStatusBarHidden() const override { return true; }

  // Get Started: ends the welcome (the videos are not stopped first).
  void onGetStatedBtnPressed();
  // Done: stops the current page's video and closes the whole presented stack.
  void DismissController();
  // Back: pops this page off the help stack.
  void backToPreviousViewController();
  // The stop of Done, then a pop.
  void goBack();

  void appEnteredForeground();
  void appEnteredBackground();

 private:
  void addBackAndDoneBtn();
  void addContent();
  void fitToSize(const ui::Size& size);
  void addPagerWithYCoordinate(double y, int numberOfPages);
  std::unique_ptr<ui::View> addWhatsNewVideoWithData(const WhatsNewWelcomeItem& item, const ui::Rect& frame,
                                                     const WhatsNewWelcomeLayout& layout, int page);
  void updateWhatsNewVideoWithFrame(const ui::Rect& frame, const WhatsNewWelcomeLayout& layout, ui::View& container,
                                    int page);
  void layoutHeader(const WhatsNewWelcomeLayout& layout);
  void layoutPageLabels(ui::View& container, const WhatsNewWelcomeLayout& layout);
  void centreDots(double y, double width);
  void layoutGetStarted(const WhatsNewWelcomeLayout& layout, double viewHeight);

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void isMovieReady(ui::MoviePlayer& player);
  void moviePlayBackDidFinish(ui::MoviePlayer& player);
  void stopObservingApplication();
  void stopVideoUnderOffset();
  WhatsNewWelcomeLayout layoutForSize(const ui::Size& size) const;
  // The page under the scroll view's offset, or -1 before it has a width.
  int pageUnderOffset() const;

  EWelcomeViewType m_welcomeViewType;
  std::vector<WhatsNewWelcomeItem> m_whatsNewItemsArray;
  std::vector<std::unique_ptr<ui::MoviePlayer>> m_videoViewsArray;
  std::vector<ui::ImageView*> m_firstFrameViewsViewsArray;
  ui::Label* m_welcomeTitleLabel = nullptr;
  ui::Label* m_subTitleLabel = nullptr;
  ui::ScrollView* m_scrollView = nullptr;
  ui::View* m_pagerView = nullptr;
  ui::Button* m_getStartedBtn = nullptr;
  int m_indexOfPage = 0;
  bool m_tablet = false;
};
