// The nine destinations of the save-and-share screens, in the order of their grid.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Button.h"

class NewExportViewControllerDelegate;

struct ExportDestination {
  // The literal title, or the key of the localised one.
  const char* title;
  bool localised;
  const char* imageBase;
  int tag;

  std::string displayTitle() const;
};

// Left to right, top to bottom.
const std::array<ExportDestination, 9>& exportDestinations();

// The tag's operation sent to the delegate; false for a tag no destination has (4, 9, above 10).
bool performExportDestination(int tag, NewExportViewControllerDelegate& delegate);

// A side x side button showing the destination's images ("<base><suffix>" of "_normal" and
// "_active" before the extension), tagged; the Instagram one is enabled only when the desktop has
// a program for "instagram://app".
std::unique_ptr<ui::Button> makeExportDestinationButton(const ExportDestination& destination, double side,
                                                        const std::string& extension);
// Whether the desktop has a program for the URL.
bool isAppInstalled(const std::string& url);

// The tags of the table.
constexpr int KExportTagGallery = 0;
constexpr int KExportTagEmail = 1;
constexpr int KExportTagFacebook = 2;
constexpr int KExportTagTwitter = 3;
constexpr int KExportTagInstagram = 5;
constexpr int KExportTagClipboard = 6;
constexpr int KExportTagOpenIn = 7;
constexpr int KExportTagTumblr = 8;
constexpr int KExportTagWithHistory = 10;
