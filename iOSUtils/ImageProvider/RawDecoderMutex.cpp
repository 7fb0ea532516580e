// The raw-decoder lock, made on first use.
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"

std::mutex& rawDecoderMutex() {
  static std::mutex mutex;
  return mutex;
}
