// What the adjustments and brushes menus require of the mask-painting tools they are made for.
// The engine has no such tool yet; a tool of these kinds implements the interfaces below.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"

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
