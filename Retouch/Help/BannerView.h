// A self-running promotion strip for the maker's other photo editor.
#pragma once

#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a host of the banner would hear; the banner tells it nothing.
class BannerViewDelegate {
 public:
  virtual ~BannerViewDelegate() = default;
};

// Twelve pages, one every ten seconds from creation on and round again: the logo, two introductory
// lines, then nine feature pictures each with a caption. In portrait a new picture flips in from
// the right in the bottom-right corner; in landscape pictures stay hidden. Captions fade in; the
// logo fades in on the pages without one. A tap anywhere opens the other editor's store page.
// The repeating timer holds the banner weakly and stops when the banner goes.
class BannerView : public ui::View {
 public:
  static constexpr double kPageInterval = 10;
  static constexpr double kFlipDuration = 0.4;
  static constexpr double kCaptionFadeDuration = 1.4;
  static constexpr double kLogoFadeDuration = 0.5;
  static constexpr const char* kCaptionTransitionKey = "changeTextTransition";
  static constexpr const char* kLogo = "vellicor_logo2.png";
  static constexpr const char* kPortraitBackground = "blue_bg_portrait.png";
  static constexpr const char* kLandscapeBackground = "blue_bg_landscape.png";
  static constexpr int kCaptionLines = 3;
  static constexpr double kCaptionFontSize = 13;
  // The portrait caption starts this far left of the picture's width and is this much narrower
  // than the banner less two picture widths.
  static constexpr double kPortraitCaptionOverlap = 18;
  static constexpr double kPortraitCaptionWidthGain = 14;
  static constexpr double kLandscapeCaptionMargin = 20;

  // Built, laid out for the current orientation and running: page 0 shows at once.
  explicit BannerView(const ui::Rect& frame);
  ~BannerView() override;

  // Background picture, caption frame and picture button for the current orientation; a host
  // calls it after the interface turned.
  void updateForOrientation();
  // The next page (after the last, the first); the timer calls it.
  void update();
  // Asks the desktop to open the promoted editor's store page.
  void openUrl();

  // The page shown; -1 before the first.
  int currentElement() const { return m_currentElement; }
  BannerViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(BannerViewDelegate* delegate) { m_delegate = delegate; }
  // Per page, the picture's bundle name and the caption; none where the page has none.
  const std::vector<std::optional<std::string>>& items() const { return m_items; }
  const std::vector<std::optional<std::string>>& texts() const { return m_texts; }
  ui::Button* backgroundButton() const { return m_backgroundButton; }
  ui::Button* toolButton() const { return m_toolButton; }
  ui::Label* textLabel() const { return m_textLabel; }
  ui::ImageView* logoImageView() const { return m_logoImageView; }
  const std::shared_ptr<platform::Timer>& timer() const { return m_timer; }

 private:
  // The interface's orientation as the banner follows it.
  bool isPortrait() const;
  ui::Rect portraitCaptionFrame() const;

  int m_currentElement = -1;
  ui::ImageView* m_logoImageView = nullptr;
  // The first feature picture's size: the picture button's, and the caption's margins.
  ui::Size m_size;
  BannerViewDelegate* m_delegate = nullptr;
  std::vector<std::optional<std::string>> m_items;
  ui::Button* m_backgroundButton = nullptr;
  std::vector<std::optional<std::string>> m_texts;
  ui::Button* m_toolButton = nullptr;
  ui::Label* m_textLabel = nullptr;
  std::shared_ptr<platform::Timer> m_timer;
};
