// The saving scheme the format providers share: output choice, bands from the editor, progress, library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "algotest/mathutils/vect.h"
#include "platform/PropertyList.h"

class ImageProviderSavingDelegate;

namespace image_saving {

constexpr int KBandRows = 512;
constexpr char KApplicationName[] = "Mendora";

// A negative side means the editor's image size, for both sides.
vect2<int> saveSize(int width, int height);

// Where an encoder writes: a growing in-memory stream (1 MiB chunks) or the temporary save file.
class SaveOutput {
 public:
  enum class Kind { Memory, SaveFile, Path };
  // In memory, "save.dat" in the application's temporary folder, or the path given; file() is
  // null (logged) when the output cannot be opened.
  explicit SaveOutput(Kind kind, const std::string& path = {});
  ~SaveOutput();
  SaveOutput(const SaveOutput&) = delete;
  SaveOutput& operator=(const SaveOutput&) = delete;

  FILE* file() const { return m_file; }
  // Everything written, the output closed; none (logged) when it cannot be read back.
  std::optional<std::vector<uint8_t>> readBackAndClose();
  // Closes the output; false when the last bytes could not be written.
  bool close();

 private:
  FILE* m_file = nullptr;
  std::string m_path;
};

// How a save reports and reads: progress to the saving delegate (waiting for the main thread or
// not, ending with 100 or not), and the editor's picture at its own size instead of the save size.
struct SaveStyle {
  bool progress = true;
  bool wait = true;
  bool finalProgress = false;
  bool ownSize = false;
};

// The share files in the application's temporary folder.
std::string shareFilePath(const std::string& extension);

// Whether the free memory (MiB) exceeds an estimate in bytes.
bool fitsInMemory(double estimateBytes);

// Rows y .. y + rows - 1 of the editor's whole picture scaled to width x height (or at its own
// size), RGBA.
void readEditorBand(uint8_t* buffer, int y, int rows, int width, int height, bool ownSize = false);
// The step of the progress per band: 100 / ceil(height / 512), integer division.
int progressStep(int height);
// Progress to the saving delegate (if any) on the main thread.
void reportSavingProgress(ImageProviderSavingDelegate* delegate, int progress, bool wait);

// Writes the encoded bytes into the photo library and ends with the delegate's completion call.
void writeToLibrary(const std::vector<uint8_t>& bytes, const std::optional<platform::PropertyList>& metadata,
                    const std::string& extension, ImageProviderSavingDelegate* delegate, const char* errorFormat);
// A library save that failed before writing: the delegate's completion call with the reason.
void reportSaveFailure(ImageProviderSavingDelegate* delegate, const std::string& reason);

}  // namespace image_saving
