// The result alerts of the sharing back-ends, which end themselves and have no screen of their own.
#pragma once

#include <functional>
#include <string>

// Shows an alert with one button that closes it (then runs onButton, if given), over whatever the
// window shows on top; on the main thread. Without a window the message is logged instead.
void showSocialAlert(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> onButton = {});

// The key's text in the program's language.
std::string localizedSocialText(const std::string& key);
