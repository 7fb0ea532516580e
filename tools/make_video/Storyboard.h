// A storyboard: an SVG picture whose elements carry key frames in the storyboard namespace, read
// as the SVG of any moment.
//
//   <svg width="640" height="384" xmlns:story="urn:mendora:storyboard" story:fps="20" story:duration="4">
//     <g story:translate="0:300,400 1.5:210,170">…</g>      moves (x,y) between key times
//     <circle story:opacity="0:1 2.5:1 3:0" …/>            fades
//     <path stroke-dasharray="400" story:dashoffset="1:400 2:0" …/>   draws a stroke
//
// Each key is "seconds:value"; between keys the value eases in and out, before the first and
// after the last it holds. The animated attribute is written on the element, so the element must
// not set it itself. Width at most 640 (even), height even, 15 to 24 frames a second.
#pragma once

#include <memory>
#include <string>

class Storyboard {
 public:
  // Null, with the reason on stderr, when the file cannot be read or its keys are malformed.
  static std::unique_ptr<Storyboard> load(const std::string& path);
  ~Storyboard();

  int width() const { return m_width; }
  int height() const { return m_height; }
  int framesPerSecond() const { return m_fps; }
  int frameCount() const { return m_frameCount; }

  // The SVG document at the frame's time.
  std::string svgAtFrame(int frame);

 private:
  struct Document;
  explicit Storyboard(std::unique_ptr<Document> document);

  std::unique_ptr<Document> m_document;
  int m_width = 0;
  int m_height = 0;
  int m_fps = 0;
  int m_frameCount = 0;
};
