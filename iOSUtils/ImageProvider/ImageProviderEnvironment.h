// What the image providers ask of the device: the megapixel limit, free memory, the main thread.
#pragma once

#include <cstdint>
#include <functional>

// The device facts the opening and saving rules depend on, behind one small interface so that the
// settings and device information can answer them.
class ImageProviderEnvironment {
 public:
  virtual ~ImageProviderEnvironment() = default;
  // The largest picture opened, in megapixels; 0 means no limit (free memory decides).
  virtual float maxImageSizeInMegapixelsSupported() = 0;
  // Memory the process may still take, in MiB.
  virtual double getAvailableMemory() = 0;
  // Runs work on the main thread; with wait, returns once it has run.
  virtual void performOnMainThread(const std::function<void()>& work, bool wait) = 0;
  // Bytes free for the undo store's folder (the device information's figure by default).
  virtual uint64_t getFreeDiskspace();
  // Pixels per point of the main screen (the device profile's by default).
  virtual double mainScreenScale();

  // The process's environment: the one installed, else the default (no megapixel limit, the
  // device information's available memory, work run on the calling thread). The screens install
  // one that answers the settings' limit and performs on their main queue.
  static ImageProviderEnvironment& current();
  // Installs an environment the caller keeps alive; null restores the default.
  static void install(ImageProviderEnvironment* environment);
};
