// Reading sendalix-host's command line and writing what the plug-in hands back.
#include "extension/Host/SendalixHostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "extension/Host/FilesOfEndedProcesses.h"
#include "extension/SendalixViewController.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/Bundle.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PlatformImage.h"
#include "platform/PropertyListXml.h"

namespace sendalix_host {
namespace {

constexpr std::string_view KRenderedPrefix = "host-";
constexpr std::string_view KRenderedSuffix = "-rendered.jpg";

// Whether the file at the path is there and this process may not write it (errno says why). A
// missing file is a first edit's, made anew.
bool refusesWriting(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

}  // namespace

HostCommandLine parseHostCommandLine(int argc, const char* const* argv) {
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "sendalix-host";
  if (argc != 4) return {std::nullopt, std::nullopt, "usage: " + program + " INPUT OUTPUT ADJUSTMENT"};
  HostFiles files{argv[1], argv[2], argv[3]};
  if (!platform::PlatformImage::readHeader(files.input))
    return {std::nullopt, std::nullopt, program + ": " + files.input + " cannot be read as a photo"};
  // A missing ADJUSTMENT is a first edit; one that is there but cannot be read ends the host
  // before any window, as a bad input does.
  std::error_code error;
  if (!std::filesystem::exists(files.adjustment, error)) return {files, std::nullopt, {}};
  std::string unreadable;
  std::optional<platform::AdjustmentData> earlier = platform::readAdjustmentRecordFile(files.adjustment, &unreadable);
  if (!unreadable.empty())
    return {std::nullopt, std::nullopt, program + ": the adjustment record cannot be read: " + unreadable};
  return {files, std::move(earlier), {}};
}

std::string renderedContentPath() {
  return processFilePath(platform::temporaryFolder(), KRenderedPrefix, ::getpid(), KRenderedSuffix);
}

HostPhoto photoToEdit(const HostFiles& files, const std::optional<platform::AdjustmentData>& earlierAdjustment) {
  return {files.input, earlierAdjustment, renderedContentPath()};
}

void removeRenderedContentOfEndedHosts() {
  removeFilesOfEndedProcesses(platform::temporaryFolder(), KRenderedPrefix, {KRenderedSuffix});
}

int takeOutput(const platform::ContentEditingOutput* output, const HostFiles& files, std::string& message) {
  std::error_code error;
  const bool edited = output != nullptr && output->adjustmentData().has_value();
  if (!edited || !output->hasRenderedContent()) {
    std::filesystem::remove(renderedContentPath(), error);
    if (edited) message = platform::Bundle::mainBundle().localizedString(SendalixViewController::KEditNotSavedText);
    return KExitNotEdited;
  }
  // The host's own private file, written by the plug-in in this process.
  const std::optional<std::string> photo = platform::readWholeFile(output->renderedContentPath());
  std::filesystem::remove(output->renderedContentPath(), error);
  if (!photo) {
    message = "The edited photo cannot be read back from " + output->renderedContentPath();
    return KExitNotEdited;
  }
  const std::string record = platform::writePropertyListXml(platform::adjustmentRecord(*output->adjustmentData()));
  const auto notWritten = [&message](const char* what, const std::string& path) {
    message = std::string(what) + " cannot be written to " + path + ": " + std::strerror(errno);
    return KExitNotEdited;
  };
  // A replacement is a rename, which a read-only file does not stop: a file its owner made
  // read-only is refused as a read-only folder is, before either file is touched.
  if (refusesWriting(files.output)) return notWritten("The edited photo", files.output);
  if (refusesWriting(files.adjustment)) return notWritten("The adjustment record", files.adjustment);
  // Both files wait beside their places until both are written, so that a failure leaves both as
  // they were.
  platform::FileReplacement photoFile(files.output, photo->data(), photo->size());
  if (!photoFile.prepared()) return notWritten("The edited photo", files.output);
  platform::FileReplacement recordFile(files.adjustment, record.data(), record.size());
  if (!recordFile.prepared()) return notWritten("The adjustment record", files.adjustment);
  if (!photoFile.commit()) return notWritten("The edited photo", files.output);
  if (!recordFile.commit()) return notWritten("The adjustment record", files.adjustment);
  return KExitEdited;
}

}  // namespace sendalix_host
