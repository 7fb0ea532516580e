// The desktop's stand-in for a social network's compose view: the share written into a folder the person opens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DesktopPortal.h"

namespace ui {
class AlertController;
}

// Facebook and Twitter have no composer on the desktop. The photo and the text a compose view
// would start with go into a folder of the photo library named after the network, where the
// person picks them up to post them; an alert names the folder and offers to show it.
class SocialFolderShare {
 public:
  enum class Network { Facebook, Twitter };

  // The text a post starts with, written beside the photo.
  static constexpr char KPostText[] = "#mendora";
  // The alert's keys; the message names the folder in place of "%@".
  static constexpr char KFolderMessage[] = "The photo and its text are in the folder %@.";
  static constexpr char KShowFolderButton[] = "Show Folder";

  // "<photo library>/Shared/Facebook" or "…/Twitter".
  static std::string folder(Network network);
  // Writes the photo as a new "Mendora-<n>.<extension>" of the network's folder and the text as
  // "Mendora-<n>.txt" beside it, never replacing an earlier share; answers the photo's path, none
  // (logged) when either cannot be written (then neither is left).
  static std::optional<std::string> write(Network network, const std::vector<uint8_t>& photo,
                                          const std::string& extension);
  // Whether a share can go into the network's folder now: the folder, or the nearest folder on
  // its way that exists, takes new files. Screens offer the composer only then.
  static bool isAvailable(Network network);
  // A share of text alone, "Mendora-<n>.txt" in the network's folder (numbered as write numbers
  // them); answers its path, none (logged) when it cannot be written.
  static std::optional<std::string> writeText(Network network, const std::string& text);
  // The alert naming the photo's folder, with OK and a button that shows the folder in the file
  // manager through the portal installed then (a refusal is logged).
  static std::unique_ptr<ui::AlertController> makeAlert(Network network, const std::string& photoPath,
                                                        const platform::PortalParentWindow& parent);
};
