// What the desktop clipboard tests share: looking for programs, waiting with a bound, the
// process's zombie children, and small encoded pictures in each clipboard format.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class PlatformImage;
}

namespace desktop_clipboard_test {

// True when an executable of that name is on PATH.
bool programOnPath(const std::string& name);

// Polls the condition until it holds or five seconds have passed; its last answer.
bool eventually(const std::function<bool()>& condition);

// The process ids of this process's children, running or ended but not reaped (zombies).
std::vector<int> childrenOfThisProcess();
// Of those, the zombies.
std::vector<int> zombieChildren();

// A small opaque picture of smooth colours, encoded as the MIME type says.
std::vector<uint8_t> encodedPicture(const std::string& mimeType);

// The stored pixels, premultiplied RGBA.
std::vector<uint8_t> pixelsOf(const platform::PlatformImage& image);

}  // namespace desktop_clipboard_test
