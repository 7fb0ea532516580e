// The short pulse a settings container plays on a button before it closes its panels.
#pragma once

#include "platform/ui/View.h"

// Scales the view through 1, 1.1, 1.2, 1.1, 1 over the close delay, under the key "pulsing".
void playSettingsClosePulse(ui::View& imageView);

// The delay between a close request and the panels' closing, while the pulse plays.
constexpr double kSettingsClosePulseDelay = 0.2;
