// The general clipboard's picture, behind a narrow interface; the default keeps it in the process.
#pragma once

#include <memory>

namespace platform {

class PlatformImage;

// What the application reads from and writes to the system clipboard: one picture or none.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::shared_ptr<PlatformImage> image() const = 0;
  virtual void setImage(std::shared_ptr<PlatformImage> image) = 0;

  // The clipboard installed, else the process's own in-memory one.
  static Clipboard& general();
  // Installs a clipboard the caller keeps alive; null restores the in-process one.
  static void install(Clipboard* clipboard);
};

// A clipboard that lives in the process, safe to use from any thread.
std::unique_ptr<Clipboard> createInProcessClipboard();

}  // namespace platform
