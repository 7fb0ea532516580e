// How a tunable parameter is edited by pointing at the image.
#pragma once

#include <string>

#include "algotest/mathutils/vect.h"

namespace algotest {

// What a pointer action does to an image parameter.
enum EParameterEditMode {
  KParameterEditPointer = 0,
  KParameterEditBrush = 1,   // adds to a selection
  KParameterEditEraser = 2,  // removes from a selection
};

// How clicks finish an image parameter.
enum EParameterEditBehaviour {
  KParameterEditDefault = 0,
  KParameterEditFinishOnClick = 1,  // one click finishes an image selection
};

// The image-interaction side of a parameter descriptor: a tuning view forwards the user's pointer
// (in image pixels) here and draws the value over the image. Values that are not image values
// ignore all of it.
class ParameterImageController {
 public:
  virtual ~ParameterImageController() = default;

  // Starts a new input: the value becomes empty and unfinished.
  virtual void clear() = 0;
  // What the user should do next, or an empty string.
  virtual std::string getNextClickHelpText() const = 0;
  virtual void move(const vect2<int>& point, EParameterEditMode mode) = 0;
  // Moves the value by an offset in pixels.
  virtual void displace(int dx, int dy) = 0;
  virtual void click(const vect2<int>& point, EParameterEditMode mode) = 0;
  virtual void stop_adding_more() = 0;
  // Takes back the last click; false when there was nothing to take back.
  virtual bool rollback() = 0;
  // Draws the value over the image in the current view matrix (GL thread).
  virtual void draw() = 0;
  virtual bool isFinished() const = 0;
  virtual bool isImageParameter() const = 0;
  virtual bool supportsEditMode(EParameterEditMode mode) const = 0;
};

}  // namespace algotest
