// The process-wide lock that lets one raw conversion at a time write the shared converted file.
#pragma once

#include <mutex>

// Held by every full raw conversion until its converted file has been read, and by the callers
// of full-conversion thumbnails.
std::mutex& rawDecoderMutex();
