// The photo service's sign-in box over the host's screen: a dark box with a close button and, where
// the service's page would stand, the line that sends the person to their web browser.
#pragma once

#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

// Shows itself when made and removes its views when destroyed (those still in the view tree).
class FlickrSignInBox {
 public:
  // The tablet's box; a phone's fills the screen.
  static constexpr double KTabletWidth = 490;
  static constexpr double KTabletHeight = 650;
  static constexpr double KGrowDuration = 0.3;
  static constexpr char KContinueInBrowserText[] = "Continue in your web browser.";

  // Places the box over the screen hostView belongs to (the frame of its third ancestor, or of
  // the highest there is), with a dimming layer over hostView on a tablet, and lets it grow in.
  // onClose runs when the close button is pressed.
  FlickrSignInBox(ui::View& hostView, bool tablet, std::function<void()> onClose);
  ~FlickrSignInBox();
  FlickrSignInBox(const FlickrSignInBox&) = delete;
  FlickrSignInBox& operator=(const FlickrSignInBox&) = delete;

  ui::View* loginView() const;
  ui::View* disabledView() const;
  ui::Button* closeButton() const { return m_closeButton; }
  ui::Label* pageLine() const { return m_pageLine; }

 private:
  // A view placed in the tree, which owns it; forgotten when the tree destroyed it first.
  struct PlacedView {
    ui::View* view = nullptr;
    std::weak_ptr<const void> lifetime;

    ui::View* live() const { return lifetime.expired() ? nullptr : view; }
  };

  PlacedView m_loginView;
  PlacedView m_disabledView;
  ui::Button* m_closeButton = nullptr;
  ui::Label* m_pageLine = nullptr;
};
