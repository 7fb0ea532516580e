// The output-size choice box of an opened picture.
#pragma once

#include "Retouch/Sources/Controls/AlternativeDialogBox.h"

#include <memory>

class ImageProvider;

// A choice box over the main screen's bounds offering the provider's output sizes (the texts
// as choices, the sizes as its values); none when the opening size is empty.
std::unique_ptr<AlternativeDialogBox> getDialogBox(const ImageProvider& provider);
