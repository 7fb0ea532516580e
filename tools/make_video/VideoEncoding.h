// Encoding video files with GStreamer pipelines for the build.
#pragma once

#include <string>

typedef struct _GstElement GstElement;

// A pipeline made from a description, run until its end.
class EncodingPipeline {
 public:
  EncodingPipeline() = default;
  ~EncodingPipeline();
  EncodingPipeline(const EncodingPipeline&) = delete;
  EncodingPipeline& operator=(const EncodingPipeline&) = delete;

  // Builds and starts it; false, with GStreamer's error on stderr, when that fails.
  bool start(const std::string& description);
  // The element of that name (a reference the caller drops), null when there is none.
  GstElement* element(const char* name) const;
  // Waits for the end of the stream; false, with GStreamer's error on stderr, when it fails first.
  bool finish();

 private:
  GstElement* m_pipeline = nullptr;
};

// Runs a whole pipeline description to its end.
bool runVideoPipeline(const std::string& description);

// The tests' moving test pattern: 320x192, 15 frames a second, 3 s, H.264 in MP4.
bool makeTestPatternVideo(const std::string& outputPath);

// The H.264 encoder and MP4 muxer that end every pipeline, writing to the file.
std::string h264Mp4Tail(const std::string& outputPath);
