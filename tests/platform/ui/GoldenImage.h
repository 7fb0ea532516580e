// Comparing a rendered picture with a reference PNG that a person has looked at.
#pragma once

#include "platform/PlatformImage.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

// Passes when every channel of every pixel is within tolerance of the reference
// golden/<name>.png. On failure it names the first bad pixel with both values and writes
// <name>.actual.png, <name>.expected.png and <name>.diff.png to $MENDORA_TEST_OUTPUT. With
// MENDORA_REGENERATE_GOLDEN=1 it writes the reference instead (look at it before committing).
// $MENDORA_TEST_OUTPUT (CTest sets it), else a folder in the system's temporary folder; created
// when missing.
std::string testOutputFolder();

::testing::AssertionResult matchesGoldenImage(const platform::PlatformImage& actual, const std::string& name, int tolerance = 8);

}  // namespace uitest
