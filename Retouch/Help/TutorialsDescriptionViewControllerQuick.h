// The quick tutorials' description page: a header with a Back button over an empty green area.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

// Presented by the quick tutorials pager's "read"; its Back button dismisses it. Fixed texts.
class TutorialsDescriptionViewControllerQuick : public ui::ViewController {
 public:
  static constexpr const char* kTitle = "tutorials";
  static constexpr const char* kBackTitle = "back";

  // Neither the rectangle nor the description number is used.
  TutorialsDescriptionViewControllerQuick(const ui::Rect& frame, int descNumber);

  // At the main screen's size, as the pager's.
  void loadView() override;
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  void createContent();
  void onBackButtonPressed();

  ui::Button* backButton() const { return m_backButton; }
  ui::View* contentArea() const { return m_contentArea; }

 private:
  ui::Button* m_backButton = nullptr;
  ui::View* m_contentArea = nullptr;
};
