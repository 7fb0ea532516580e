// The general clipboard's picture, behind a narrow interface; the default keeps it in the process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PlatformImage;

// What the application reads from and writes to the system clipboard: one picture or none.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The picture on the clipboard, or null when it holds none this program can read.
  virtual std::shared_ptr<PlatformImage> image() const = 0;
  // Puts the picture on the clipboard; false (logged) when the clipboard refuses it.
  virtual bool setImage(std::shared_ptr<PlatformImage> image) = 0;
  // Puts encoded picture bytes on the clipboard under their MIME type, one of imageTypes(), so that
  // the receiving program gets the file as it was made; false (logged) when refused.
  virtual bool setEncodedImage(const std::vector<uint8_t>& bytes, const std::string& mimeType) = 0;

  // The MIME types of the pictures a clipboard takes and reads, in the order a reader prefers them.
  static const std::vector<std::string>& imageTypes();

  // The clipboard installed, else the process's own in-memory one.
  static Clipboard& general();
  // Installs a clipboard the caller keeps alive; null restores the in-process one.
  static void install(Clipboard* clipboard);
};

// True for one of Clipboard::imageTypes(); false, with the refusal logged, for another type.
bool checkClipboardImageType(const std::string& mimeType);

// A clipboard that lives in the process, safe to use from any thread.
std::unique_ptr<Clipboard> createInProcessClipboard();

}  // namespace platform
