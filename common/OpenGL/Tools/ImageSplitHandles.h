// Numbered handles through which a tiled image can travel in a numeric action.
#pragma once

class ImageSplit;

// An action carries only doubles, so a sender registers the image and sends the handle; the
// receiver looks it up and unknown numbers stay harmless. The registry does not own the images:
// the sender keeps the image alive until the action was handled and then unregisters it.
namespace image_split_handles {

// A handle above 0, unique for the life of the process. Thread-safe.
int registerSplit(ImageSplit* split);
void unregisterSplit(int handle);
// The registered image, or null for a handle that is not registered.
ImageSplit* findSplit(double handle);

}  // namespace image_split_handles
