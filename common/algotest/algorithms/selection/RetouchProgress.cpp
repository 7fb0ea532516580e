// The process-wide progress hook of the selection algorithms.
#include "algotest/algorithms/selection/RetouchProgress.h"

#include <atomic>

namespace image_algorithm {

namespace {

std::atomic<RetouchProgressHook> g_progress_hook{nullptr};

}  // namespace

RetouchProgressHook setRetouchProgressHook(RetouchProgressHook hook) {
  return g_progress_hook.exchange(hook);
}

void notifyRetouchProgress(double progress) {
  if (RetouchProgressHook hook = g_progress_hook.load()) {
    hook(progress);
  }
}

}  // namespace image_algorithm
