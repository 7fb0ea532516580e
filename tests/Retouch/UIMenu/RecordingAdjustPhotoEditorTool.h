// A stand-in for the adjustments tool the engine does not have: it holds a filter list and brush
// parameters and records what the menu tells it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OpenGL/Tools/FiltersList.h"
#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"

// Records "onFilterChanged <index> <value>" (the filter's main value at the time), "setMaskMode
// <mode>" and "onBrushParametersChanged '<name>' <radius> <feather> <flow>" into the log it is
// given, so that the tool's calls and the engine's actions can be read in one order.
class RecordingAdjustPhotoEditorTool : public MDAdjustPhotoEditorTool {
 public:
  // filterCount filters, each with main value and default 0.5.
  explicit RecordingAdjustPhotoEditorTool(std::vector<std::string>& log, size_t filterCount = 8) : m_log(log) {
    filters.filters.resize(filterCount);
    for (TFilterInfo& filter : filters.filters) filter.mainParameter() = {0.5f, 0.5f};
  }

  FiltersList* getFiltersList() override { return &filters; }
  float* getBrushParameters() override { return brushParameters; }
  void onFilterChanged(int index) override {
    m_log.push_back("onFilterChanged " + std::to_string(index) + " " +
                    formatted(filters.filters.at(static_cast<size_t>(index)).mainParameter().value));
  }
  void setMaskMode(int mode) override { m_log.push_back("setMaskMode " + std::to_string(mode)); }
  void onBrushParametersChanged(const std::string& what) override {
    m_log.push_back("onBrushParametersChanged '" + what + "' " + formatted(brushParameters[0]) + " " +
                    formatted(brushParameters[1]) + " " + formatted(brushParameters[2]));
  }

  // Shortest text that reads back as the float.
  static std::string formatted(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  FiltersList filters;
  float brushParameters[3] = {0, 0, 0};

 private:
  std::vector<std::string>& m_log;
};
