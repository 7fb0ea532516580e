// The files sendalix-host plays the photo application with: the photo in, the edited JPEG and its adjustment record out.
#pragma once

#include <optional>
#include <string>

#include "extension/Host/SendalixHostWindow.h"
#include "platform/AdjustmentData.h"
#include "platform/ContentEditingOutput.h"

namespace sendalix_host {

// The exit statuses: the edit was written; nothing was written (cancelled, or the edit came back
// without its photo); a usage error, an input that is not a photo or an ADJUSTMENT that cannot be
// read.
constexpr int KExitEdited = 0;
constexpr int KExitNotEdited = 1;
constexpr int KExitUsage = 2;

struct HostFiles {
  std::string input;
  std::string output;
  std::string adjustment;
};

// The files of `sendalix-host INPUT OUTPUT ADJUSTMENT` with the record of an earlier edit when
// ADJUSTMENT holds one (for the plug-in's question whether it resumes it), or the message of a
// usage error (argument count), of an input that cannot be read as a photo or of an ADJUSTMENT
// that exists but cannot be read (no regular file, or larger than any record).
struct HostCommandLine {
  std::optional<HostFiles> files;
  std::optional<platform::AdjustmentData> earlierAdjustment;
  std::string error;
};
HostCommandLine parseHostCommandLine(int argc, const char* const* argv);

// Where the plug-in renders: a private file of this process in the host's temporary folder, so
// that no file of the user's beside OUTPUT is ever written over or taken away.
std::string renderedContentPath();

// What the host's window gets of a command line with files: INPUT as the photo, the earlier edit's
// record, and renderedContentPath() to render into, never a path beside OUTPUT or ADJUSTMENT.
HostPhoto photoToEdit(const HostFiles& files, const std::optional<platform::AdjustmentData>& earlierAdjustment);

// Removes the rendered files of hosts that have ended without taking theirs away (killed during
// Done): each is a copy of a user's photo. Called at the start, before this host renders.
void removeRenderedContentOfEndedHosts();

// What the host makes of the plug-in's output (null: no output came). With rendered content and
// adjustment data, OUTPUT becomes the rendered JPEG and ADJUSTMENT its record, each replaced
// atomically and keeping the mode and owner of the file it replaces; both are written before either
// is replaced: KExitEdited. Otherwise nothing is written: KExitNotEdited, with message set to the
// localised "The edit could not be saved." when the edit came back without its photo, or to why
// OUTPUT or ADJUSTMENT could not be written (a folder or a file this process may not write, which is
// refused though a rename could replace it). The rendered file is removed in every case.
int takeOutput(const platform::ContentEditingOutput* output, const HostFiles& files, std::string& message);

}  // namespace sendalix_host
