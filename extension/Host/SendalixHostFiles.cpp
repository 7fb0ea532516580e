// Reading sendalix-host's command line and writing what the plug-in hands back.
#include "extension/Host/SendalixHostFiles.h"

#include <filesystem>
#include <system_error>

#include "extension/SendalixViewController.h"
#include "platform/Bundle.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PlatformImage.h"

namespace sendalix_host {

HostCommandLine parseHostCommandLine(int argc, const char* const* argv) {
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "sendalix-host";
  if (argc != 4) return {std::nullopt, "usage: " + program + " INPUT OUTPUT ADJUSTMENT"};
  HostFiles files{argv[1], argv[2], argv[3]};
  if (!platform::PlatformImage::readHeader(files.input))
    return {std::nullopt, program + ": " + files.input + " cannot be read as a photo"};
  return {files, {}};
}

std::optional<platform::AdjustmentData> earlierAdjustment(const HostFiles& files) {
  std::error_code error;
  if (!std::filesystem::exists(files.adjustment, error)) return std::nullopt;
  return platform::readAdjustmentRecordFile(files.adjustment);
}

std::string renderedContentPath(const HostFiles& files) { return files.output + ".rendered"; }

int takeOutput(const platform::ContentEditingOutput* output, const HostFiles& files, std::string& message) {
  std::error_code error;
  const bool edited = output != nullptr && output->adjustmentData().has_value();
  if (!edited || !output->hasRenderedContent()) {
    std::filesystem::remove(renderedContentPath(files), error);
    if (edited) message = platform::Bundle::mainBundle().localizedString(SendalixViewController::KEditNotSavedText);
    return KExitNotEdited;
  }
  // The record waits beside ADJUSTMENT until the photo is in place, so that a failure leaves
  // both files as they were.
  const std::string record = files.adjustment + ".rendered";
  if (!platform::writeAdjustmentRecordFile(record, *output->adjustmentData())) {
    std::filesystem::remove(output->renderedContentPath(), error);
    message = "The adjustment record cannot be written to " + record;
    return KExitNotEdited;
  }
  std::filesystem::rename(output->renderedContentPath(), files.output, error);
  if (error) {
    message = "The edited photo cannot be written to " + files.output + ": " + error.message();
    std::filesystem::remove(output->renderedContentPath(), error);
    std::filesystem::remove(record, error);
    return KExitNotEdited;
  }
  std::filesystem::rename(record, files.adjustment, error);
  if (error) {
    message = "The adjustment record cannot be written to " + files.adjustment + ": " + error.message();
    return KExitNotEdited;
  }
  return KExitEdited;
}

}  // namespace sendalix_host
