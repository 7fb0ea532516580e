// The easing curves of the editor's value animators.
#pragma once

// Maps the elapsed fraction t in [0, 1] of an animation to the fraction of the way covered.
class PhotoEditorAnimationInterpolator {
 public:
  virtual ~PhotoEditorAnimationInterpolator() = default;
  virtual double interpolate(double t) const = 0;
};

// Constant speed.
class LinearPhotoEditorAnimationInterpolator : public PhotoEditorAnimationInterpolator {
 public:
  double interpolate(double t) const override { return t; }
};

// Starts slowly and ends fast. Despite its name the curve is the cube of t: pans and zooms keep
// this feel, so it must not be "corrected" to t².
class SquarePhotoEditorAnimationInterpolator : public PhotoEditorAnimationInterpolator {
 public:
  double interpolate(double t) const override { return t * t * t; }
};
