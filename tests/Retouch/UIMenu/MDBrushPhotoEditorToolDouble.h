// A brushes tool for the brushes menu's tests: the engine's tool for menu 15 that records what the
// menu asks of it, and the tool factory that makes it.
#pragma once

#include <string>

#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/FiltersList.h"
#include "OpenGL/Tools/MDGradientMaskPhotoEditorTool.h"
#include "tests/support/RecordingTool.h"

namespace brushes_test {

// A recording engine tool (label "menu15") that is also the brushes tool its menu requires. Its
// list holds the three brush types, each with parameter "1" at 0.5 (default 0.5); its brush
// parameters start at 0. The menu's calls go to the shared log of the recording tools, in order
// with the engine actions: "menu15 setMaskMode 1", "menu15 onFilterChanged 2",
// "menu15 onBrushParametersChanged ''", "menu15 getFiltersList".
class MDBrushPhotoEditorToolDouble : public mendora_test::RecordingTool, public MDBrushPhotoEditorTool {
 public:
  static constexpr const char* KLabel = "menu15";
  static constexpr float KStartStrength = 0.5f;

  MDBrushPhotoEditorToolDouble();

  FiltersList* getFiltersList() override;
  float* getBrushParameters() override { return parameters; }
  void onFilterChanged(int index) override;
  void setMaskMode(int mode) override;
  void onBrushParametersChanged(const std::string& what) override;

  FiltersList brushes;
  float parameters[3] = {0, 0, 0};
};

// Makes the brushes double for menu 15 and leaves every other menu to the factory installed before
// it; installed for its lifetime.
class MDBrushPhotoEditorToolDoubleFactory : public PhotoEditorToolFactory {
 public:
  MDBrushPhotoEditorToolDoubleFactory();
  ~MDBrushPhotoEditorToolDoubleFactory() override;
  MDBrushPhotoEditorToolDoubleFactory(const MDBrushPhotoEditorToolDoubleFactory&) = delete;
  MDBrushPhotoEditorToolDoubleFactory& operator=(const MDBrushPhotoEditorToolDoubleFactory&) = delete;

  bool hasTool(EActiveMenu menu) const override;
  PhotoEditorTool* createTool(EActiveMenu menu) override;

  // The last double made; the engine owns it.
  MDBrushPhotoEditorToolDouble* lastMade = nullptr;

 private:
  PhotoEditorToolFactory* m_previous;
};

}  // namespace brushes_test
