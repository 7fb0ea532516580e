// A storyboard drawn frame by frame and encoded as H.264 in MP4, with its first frame as a JPEG still.
#pragma once

#include <string>

bool makeStoryboardVideo(const std::string& storyboardPath, const std::string& videoPath, const std::string& stillPath);
