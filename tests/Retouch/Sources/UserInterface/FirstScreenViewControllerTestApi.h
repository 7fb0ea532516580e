// Test access to the start screen's views and the split animation's state, with a recording manager and help screens.
#pragma once

#include "Retouch/Sources/Controls/viewGeometry.h"
#include "Retouch/Sources/UserInterface/FirstScreenViewController.h"
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

class FirstScreenViewControllerTestApi {
 public:
  explicit FirstScreenViewControllerTestApi(FirstScreenViewController& screen) : m_screen(screen) {}

  const std::vector<CustomTrackingButton*>& bubbles() const { return m_screen.m_menuBtnsArray; }
  CustomTrackingButton* bubble(int kind) const { return m_screen.bubbleWithTag(kind); }
  ui::Label* label(int kind) const { return m_screen.labelForTag(kind); }
  CustomTrackingButton* infoButton() const { return m_screen.m_infoButton; }
  ui::ImageView* logo() const { return m_screen.m_logoImageView; }
  ui::View* row() const { return m_screen.m_viewBubblesSplitAnimation; }
  double bubbleWidth() const { return m_screen.m_bubbleWidth; }
  double spaceBetweenBubbles() const { return m_screen.m_spaceBetweenBubbles; }
  bool animationDue() const { return m_screen.m_setNeedFirstTimeAnimation; }
  bool animationDisrupted() const { return m_screen.m_setDisruptFirstTimeAnimation; }

  ui::View* upperLayer() const { return m_screen.m_viewBubblesSplitAnimationUpperLayer; }
  ui::ImageView* retouchIcon() const { return m_screen.m_viewSplitBubbleRetouchIcon; }
  const std::vector<ui::ImageView*>& drops() const { return m_screen.m_metaballArray; }
  const std::vector<ui::Button*>& icons() const { return m_screen.m_iconImgArray; }
  viewGeometry* bridge() const { return m_screen.m_view; }
  static int growStep() { return FirstScreenViewController::s_growStep; }
  static int splitStep() { return FirstScreenViewController::s_splitStep; }
  // The split animation plays once per process: a test that starts the program again in the same
  // process starts it as a new process would.
  static void forgetPlayedAnimation() {
    FirstScreenViewController::s_growStep = 0;
    FirstScreenViewController::s_splitStep = 0;
    FirstScreenViewController::s_previousSplitProgress = 0;
  }

 private:
  FirstScreenViewController& m_screen;
};

// Answers the start screen's questions as set and counts its requests.
class RecordingFirstScreenManager : public FirstScreenManager {
 public:
  void loadRetouchView() override {
    loadedOnMainThread = platform::RunLoop::isMainThread();
    loadRetouchViewCalls++;
  }
  bool canRestoreLastSession() override { return restorable; }
  bool checkIfSessionIsGoigBeRemoved() override { return sessionGoingToBeRemoved; }
  void loadImageFromGallery() override { galleryCalls++; }
  void continueLastSession() override { continueCalls++; }

  // Waits a little for the background load to be asked for.
  bool waitForLoad() const {
    for (int i = 0; i < 500 && loadRetouchViewCalls == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return loadRetouchViewCalls == 1;
  }

  bool restorable = false;
  bool sessionGoingToBeRemoved = false;
  std::atomic<int> loadRetouchViewCalls{0};
  std::atomic<bool> loadedOnMainThread{true};
  int galleryCalls = 0;
  int continueCalls = 0;
};

// Counts the requests and answers with a plain screen, or with nothing when asked to.
class RecordingHelpScreens : public HelpScreens {
 public:
  std::unique_ptr<ui::ViewController> createInfoScreen(ui::ViewController& startup) override {
    infoCalls++;
    infoStartup = &startup;
    return answer();
  }
  std::unique_ptr<ui::ViewController> createTutorialsList() override {
    tutorialsCalls++;
    return answer();
  }
  std::unique_ptr<ui::ViewController> createWelcomeScreen() override {
    welcomeCalls++;
    return answer();
  }

  bool available = true;
  int infoCalls = 0, tutorialsCalls = 0, welcomeCalls = 0;
  ui::ViewController* infoStartup = nullptr;

 private:
  std::unique_ptr<ui::ViewController> answer() { return available ? std::make_unique<ui::ViewController>() : nullptr; }
};
