// The list of image-history items that the history screen shows and reverts to.
#pragma once

#include <string>

// Implemented by the desktop tool over its own undo records; the editor finds it on its desktop
// tool by a dynamic type check and answers the screens' history calls through it.
class HistoryProvider {
 public:
  virtual ~HistoryProvider() = default;

  virtual int getNumHistoryItems() const = 0;
  // Fills in the item's name and a thumbnail (a C-allocated RGBA buffer the caller frees, and its
  // size); false when the item cannot be produced.
  virtual bool getHistoryItemData(int index, std::string& name, unsigned char*& pixels, int& width,
                                  int& height) const = 0;
  virtual int getCurrentHistoryItemIndex() const = 0;
  virtual void revertToHistoryItem(int index) = 0;
};
