// Timing the window's display frames in the screen benchmarks: a steady clock in milliseconds, one
// frame (the run loop's pending work, then the compositor's pass to the end of its GL work) and a
// percentile of the frame times.
#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double steadyNowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The milliseconds the compositor's pass took; the run loop's work before it is not counted.
inline double timedDisplayFrame(ui::Application& application) {
  application.runLoop().runPending();
  const double start = steadyNowMs();
  ui::Window& window = *application.window();
  window.render();
  window.present();
  glFinish();
  return steadyNowMs() - start;
}

// fraction 0.5: the median; 0.99: the 99th percentile. 0 for no values.
inline double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

}  // namespace bench
