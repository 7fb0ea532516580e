// Encoding video files with GStreamer pipelines for the build.
#pragma once

#include <string>

// Runs a pipeline description to its end; false, with GStreamer's error on stderr, when it fails.
bool runVideoPipeline(const std::string& description);

// The tests' moving test pattern: 320x192, 15 frames a second, 3 s, H.264 in MP4.
bool makeTestPatternVideo(const std::string& outputPath);

// The H.264 encoder and MP4 muxer that end every pipeline, writing to the file.
std::string h264Mp4Tail(const std::string& outputPath);
