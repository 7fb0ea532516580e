// An older welcome screen: a dark page with a green band, four coloured pages whose first plays the
// tutorial video, page dots and a button back.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>

// Built in code from the view's size when it loads; fixed English texts. The video plays only
// while the first page shows.
class WelcomeScreenViewController : public ui::ViewController, private ui::ScrollViewDelegate {
 public:
  static constexpr int kPageCount = 4;
  static constexpr const char* kVideoName = "Mendora_video_tutorial";
  static constexpr const char* kHeaderText = "WELCOME TO NEW MENDORA";
  static constexpr const char* kButtonText = "GET STARTED NOW >";

  // The rectangle is not used.
  explicit WelcomeScreenViewController(const ui::Rect& frame = {});
  ~WelcomeScreenViewController() override;

  ui::MoviePlayer* moviePlayer() const { return m_moviePlayer.get(); }
  ui::ScrollView* scrollView() const { return m_scrollView; }
  ui::View* lightView() const { return m_lightView; }
  ui::Button* backButton() const { return m_backButton; }

  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  void createContent();
  // Pops the navigation stack, then stops the video.
  void onBackButtonPressed();
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  std::unique_ptr<ui::MoviePlayer> m_moviePlayer;
  ui::ScrollView* m_scrollView = nullptr;
  ui::View* m_lightView = nullptr;
  ui::Button* m_backButton = nullptr;
};
