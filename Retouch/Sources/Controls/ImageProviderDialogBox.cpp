// The output-size choice box of an opened picture.
#include "Retouch/Sources/Controls/ImageProviderDialogBox.h"

#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "platform/ui/Screen.h"

// Answers null when the provider has no output-size choices; otherwise the entry texts and title
// move into a dialog over the main screen's bounds, and each ImageSize is copied into a ui::Size
// in the provider's order.
std::unique_ptr<AlternativeDialogBox> getDialogBox(const ImageProvider& provider) {
  std::optional<ImageProvider::OutputSizeChoices> choices = provider.outputSizeChoices();
  if (!choices) return nullptr;
  auto dialog = std::make_unique<AlternativeDialogBox>(ui::Screen::mainScreen().bounds(), std::move(choices->entries),
                                                       std::move(choices->title));
  std::vector<ui::Size> sizes;
  for (const ImageSize& size : choices->sizes) sizes.push_back({size.width, size.height});
  dialog->setSizes(std::move(sizes));
  return dialog;
}
