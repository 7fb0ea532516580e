// What an editing plug-in hands back to its host: the rendered photo's path and the edit's adjustment data.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/AdjustmentData.h"
#include "platform/ContentEditingInput.h"

namespace platform {

// Made for one input. An output that comes back bare (no adjustment data, no rendered content)
// tells the host to keep the photo as it was.
class ContentEditingOutput {
 public:
  explicit ContentEditingOutput(const ContentEditingInput& input) : m_renderedContentPath(input.renderedContentPath()) {}

  // Where the plug-in writes the rendered JPEG.
  const std::string& renderedContentPath() const { return m_renderedContentPath; }
  // Whether a complete JPEG was written there.
  bool hasRenderedContent() const { return m_hasRenderedContent; }
  void setHasRenderedContent(bool written) { m_hasRenderedContent = written; }

  const std::optional<AdjustmentData>& adjustmentData() const { return m_adjustmentData; }
  void setAdjustmentData(AdjustmentData adjustment) { m_adjustmentData = std::move(adjustment); }

 private:
  std::string m_renderedContentPath;
  bool m_hasRenderedContent = false;
  std::optional<AdjustmentData> m_adjustmentData;
};

}  // namespace platform
