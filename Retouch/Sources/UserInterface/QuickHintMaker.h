// The quick hint (a short tool tip under the top bar) as the root menu makes and drives it.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

// Told when the user touched the hint.
class QuickHintDelegate {
 public:
  virtual ~QuickHintDelegate() = default;
  virtual void hideQuickHint() = 0;
};

// A hint over the screen's top edge.
class QuickHintView : public ui::View {
 public:
  using ui::View::View;
  // Shows another text in the hint already on screen.
  virtual void setNewTitle(const std::string& text) = 0;
  // The user touched the hint: it stays until the next hint.
  virtual bool isTapped() const = 0;
  // Not owned; null: none.
  virtual void setDelegate(QuickHintDelegate* delegate) = 0;
};

// Makes the hints. Until the program installs a maker the root menu shows no hint.
class QuickHintMaker {
 public:
  virtual ~QuickHintMaker() = default;

  // The hint of the text laid out in frame, for a root view of rootViewSize.
  virtual std::unique_ptr<QuickHintView> makeQuickHint(const std::string& text, const ui::Size& rootViewSize,
                                                       const ui::Rect& frame) = 0;

  // The installed maker (not owned), or null.
  static QuickHintMaker* installed();
  // Installs a maker (not owned); null removes it.
  static void install(QuickHintMaker* maker);
};
