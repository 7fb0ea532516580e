// Test access to the wait overlay's progress bar.
#pragma once

#include "Retouch/Sources/Controls/ProgressView.h"
#include "platform/ui/ProgressView.h"

class WaitOverlayTestApi {
 public:
  explicit WaitOverlayTestApi(const ProgressView& overlay) : m_overlay(overlay) {}
  const ui::ProgressView& bar() const { return *m_overlay.m_processProgress; }

 private:
  const ProgressView& m_overlay;
};
