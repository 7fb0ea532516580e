// A recogniser that only tells of every touch phase in its view, for views that must know they
// are being used without taking anything from the controls inside them.
#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <functional>

// Never recognises, so it fails no other recogniser and cancels no touch: the controls under it
// track their touches as before. The callback runs on each began, moved and ended it sees.
class TouchWatcher : public ui::GestureRecognizer {
 public:
  explicit TouchWatcher(std::function<void()> touched) : m_touched(std::move(touched)) { setCancelsTouchesInView(false); }

 protected:
  void began(const ui::Touch&) override { m_touched(); }
  void moved(const ui::Touch&) override { m_touched(); }
  void ended(const ui::Touch&) override { m_touched(); }

 private:
  std::function<void()> m_touched;
};
