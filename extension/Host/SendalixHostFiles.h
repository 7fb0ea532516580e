// The files sendalix-host plays the photo application with: the photo in, the edited JPEG and its adjustment record out.
#pragma once

#include <optional>
#include <string>

#include "platform/AdjustmentData.h"
#include "platform/ContentEditingOutput.h"

namespace sendalix_host {

// The exit statuses: the edit was written; nothing was written (cancelled, or the edit came back
// without its photo); a usage error or an input that is not a photo.
constexpr int KExitEdited = 0;
constexpr int KExitNotEdited = 1;
constexpr int KExitUsage = 2;

struct HostFiles {
  std::string input;
  std::string output;
  std::string adjustment;
};

// The files of `sendalix-host INPUT OUTPUT ADJUSTMENT`, or the message of a usage error (argument
// count) or of an input that cannot be read as a photo.
struct HostCommandLine {
  std::optional<HostFiles> files;
  std::string error;
};
HostCommandLine parseHostCommandLine(int argc, const char* const* argv);

// The record of an earlier edit when ADJUSTMENT holds one, for the plug-in's question whether it
// resumes it.
std::optional<platform::AdjustmentData> earlierAdjustment(const HostFiles& files);

// Where the plug-in renders: beside OUTPUT, so that taking it is one rename on the same disk.
std::string renderedContentPath(const HostFiles& files);

// What the host makes of the plug-in's output (null: no output came). With rendered content and
// adjustment data, OUTPUT becomes the rendered JPEG and ADJUSTMENT its record, each replaced
// atomically: KExitEdited. Otherwise nothing is written (a rendered file left behind is removed):
// KExitNotEdited, with message set to the localised "The edit could not be saved." when the
// edit came back without its photo, or to why OUTPUT or ADJUSTMENT could not be written.
int takeOutput(const platform::ContentEditingOutput* output, const HostFiles& files, std::string& message);

}  // namespace sendalix_host
