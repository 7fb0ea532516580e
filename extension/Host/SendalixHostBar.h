// The host's own bar over the plug-in's editing screen: Cancel at the left, Done at the right.
#pragma once

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace sendalix_host {

class HostBar : public ui::View {
 public:
  static constexpr double KHeight = 44;

  HostBar(double width, std::function<void()> cancel, std::function<void()> done);

  // Both buttons take presses, or neither (once the edit is being handed back).
  void setButtonsEnabled(bool enabled);

 private:
  ui::Button* m_cancel;
  ui::Button* m_done;
};

}  // namespace sendalix_host
