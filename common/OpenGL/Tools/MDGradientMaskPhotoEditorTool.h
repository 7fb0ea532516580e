// What the adjustments and brushes menus require of the mask-painting tools they are made for.
// The engine has no such tool yet; a tool of these kinds implements the interfaces below.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"
#include "algotest/algotest/algotest_assert.h"

// A tool that paints a mask over the picture with a brush.
class MDGradientMaskPhotoEditorTool : public PhotoEditorToolMenuInterface {
 public:
  // The brush's three parameters (radius, feather, flow), owned by the tool.
  virtual float* getBrushParameters() = 0;
};

// The adjustments tool: a filter list of adjustments, applied through the painted mask.
class MDAdjustPhotoEditorTool : public MDGradientMaskPhotoEditorTool {};

// The brushes tool: a filter list of brush types painted onto the picture.
class MDBrushPhotoEditorTool : public MDGradientMaskPhotoEditorTool {};

// The tool a menu is made for, of the kind it requires. A bridge bound to no tool or to one of
// another kind is a fault of our own wiring: the assertion names "tool" and stops the program.
template <class RequiredTool>
RequiredTool& requireMenuTool(PhotoEditorToolMenuInterface* tool) {
  auto* required = dynamic_cast<RequiredTool*>(tool);
  ALGOTEST_ASSERT(required && "tool");
  return *required;
}
