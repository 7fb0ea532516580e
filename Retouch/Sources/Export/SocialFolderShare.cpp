// The desktop's stand-in for a social network's compose view.
#include "Retouch/Sources/Export/SocialFolderShare.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/PhotoLibrary.h"
#include "platform/DesktopOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CouldNotOpenAlert.h"

namespace {

namespace fs = std::filesystem;

// Far more shares than a person makes; the bound only ends the search in a broken folder.
constexpr int KSocialFolderShareMaxNames = 100000;

// Every network but the first gets the second name; with two enumerators that covers both.
const char* socialFolderShareNetworkName(SocialFolderShare::Network network) {
  return network == SocialFolderShare::Network::Facebook ? "Facebook" : "Twitter";
}

// The keys passed in are the English texts of the header's constants; the folder alert substitutes
// the folder only when the result still holds the "%@" mark.
std::string socialFolderShareLocalized(const std::string& key) {
  return platform::Bundle::mainBundle().localizedString(key);
}

// Creates the file only when no file has its name; false when it exists or cannot be written
// (a failed write leaves no file).
bool socialFolderShareWriteNew(const fs::path& path, const void* bytes, size_t size, bool& existed) {
  // Reset first, so a caller that reuses one flag across names never sees a true left over from an
  // earlier call.
  existed = false;
  // The "x" flag makes the open fail with EEXIST when the name is taken, so checking for a free
  // name and creating the file happen in one step.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) {
    // Only EEXIST counts as taken; any other errno, such as a permission error or a missing
    // folder, is logged and reported as a hard failure that ends the caller's search.
    existed = errno == EEXIST;
    if (!existed) ALGOTEST_LOG_ERROR("Cannot create %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  // fclose runs even after a short write, so the handle is always released; a failure on close
  // also counts as a failed write.
  if (std::fclose(file) != 0 || !written) {
    ALGOTEST_LOG_ERROR("Cannot write %s", path.c_str());
    // Removal errors go into a local code and are dropped, so cleanup never throws; existed stays
    // false, so callers stop searching.
    std::error_code ignored;
    fs::remove(path, ignored);
    return false;
  }
  return true;
}

// The network's folder, made when missing; none (logged) when it cannot be.
std::optional<fs::path> socialFolderShareMakeFolder(SocialFolderShare::Network network) {
  // create_directories makes every missing level of the path and reports no error when the folder
  // already exists.
  const fs::path where = SocialFolderShare::folder(network);
  std::error_code error;
  fs::create_directories(where, error);
  if (error) {
    ALGOTEST_LOG_ERROR("Cannot create the folder %s: %s", where.c_str(), error.message().c_str());
    return std::nullopt;
  }
  return where;
}

}  // namespace

std::string SocialFolderShare::folder(Network network) {
  // The path is the library folder, then the shared subfolder constant, then the network's name.
  return (fs::path(platform::PhotoLibrary::sharedLibrary().folderPath()) / platform::PhotoLibrary::KSharedFolder /
          socialFolderShareNetworkName(network))
      .string();
}

std::optional<std::string> SocialFolderShare::write(Network network, const std::vector<uint8_t>& photo,
                                                    const std::string& extension) {
  const std::optional<fs::path> made = socialFolderShareMakeFolder(network);
  if (!made) return std::nullopt;
  const fs::path& where = *made;
  std::error_code error;
  // Kept as a std::string so data() and size() give the text without its terminating zero.
  const std::string text = KPostText;
  // Numbers are tried from 1 up: with shares 1 and 2 present, the first free stem is Mendora-3.
  for (int number = 1; number <= KSocialFolderShareMaxNames; ++number) {
    const std::string stem = "Mendora-" + std::to_string(number);
    const fs::path photoPath = where / (stem + "." + extension);
    const fs::path textPath = where / (stem + ".txt");
    // A taken text name skips the number even when no photo has it, so a text-only share from
    // writeText never gets a photo placed beside it.
    if (fs::exists(textPath)) continue;
    bool existed = false;
    // The photo is created first; a taken photo name moves on to the next number, and any other
    // failure ends the search.
    if (!socialFolderShareWriteNew(photoPath, photo.data(), photo.size(), existed)) {
      if (existed) continue;
      return std::nullopt;
    }
    // If the text cannot be created, the photo just written is removed so neither is left; a text
    // name taken after the exists check moves on to the next number.
    if (!socialFolderShareWriteNew(textPath, text.data(), text.size(), existed)) {
      fs::remove(photoPath, error);
      if (existed) continue;
      return std::nullopt;
    }
    return photoPath.string();
  }
  // Reached only when every number up to the bound was taken or skipped.
  ALGOTEST_LOG_ERROR("No free name for a share in %s", where.c_str());
  return std::nullopt;
}

bool SocialFolderShare::isAvailable(Network network) {
  fs::path where = folder(network);
  std::error_code error;
  while (!where.empty() && !fs::exists(where, error) && where != where.parent_path()) where = where.parent_path();
  // Write and search permission on that existing folder let new entries be made inside it; a plain
  // file found there gives false.
  return fs::is_directory(where, error) && access(where.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> SocialFolderShare::writeText(Network network, const std::string& text) {
  const std::optional<fs::path> where = socialFolderShareMakeFolder(network);
  if (!where) return std::nullopt;
  // There is no exists check here: the exclusive create itself finds the first free ".txt" name,
  // in the same numbering as write's text files.
  for (int number = 1; number <= KSocialFolderShareMaxNames; ++number) {
    const fs::path textPath = *where / ("Mendora-" + std::to_string(number) + ".txt");
    bool existed = false;
    if (socialFolderShareWriteNew(textPath, text.data(), text.size(), existed)) return textPath.string();
    // Any failure other than a taken name ends the search at once.
    if (!existed) return std::nullopt;
  }
  ALGOTEST_LOG_ERROR("No free name for a share in %s", where->c_str());
  return std::nullopt;
}

std::unique_ptr<ui::AlertController> SocialFolderShare::makeAlert(Network network, const std::string& photoPath,
                                                                  const platform::PortalParentWindow& parent) {
  std::string message = socialFolderShareLocalized(KFolderMessage);
  // The folder is taken from the photo's own path, so the alert names the folder write actually
  // used.
  const std::string folderPath = fs::path(photoPath).parent_path().string();
  // Only the first "%@" is replaced; a message without one is shown unchanged.
  if (const size_t mark = message.find("%@"); mark != std::string::npos) message.replace(mark, 2, folderPath);
  auto alert = std::make_unique<ui::AlertController>(socialFolderShareNetworkName(network), message,
                                                     ui::AlertControllerStyle::Alert);
  // The OK action has no handler; it only closes the alert.
  alert->addAction({socialFolderShareLocalized("OK"), ui::AlertActionStyle::Cancel, {}});
  // The handler holds copies of both paths and of parent, so it stays usable after makeAlert
  // returns.
  alert->addAction({socialFolderShareLocalized(KShowFolderButton), ui::AlertActionStyle::Default, [photoPath, folderPath, parent] {
                      platform::showFolderOnDesktop(photoPath, parent, [folderPath](bool opened) {
                        // When the folder cannot be shown, another alert names it so the person
                        // can find it by hand.
                        if (!opened) showCouldNotOpenAlert(folderPath);
                      });
                    }});
  return alert;
}
