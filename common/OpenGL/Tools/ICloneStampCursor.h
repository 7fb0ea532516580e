// The interface of the clone stamp's source cursor, through which the tool hands over its values.
#pragma once

#include "algotest/mathutils/vect.h"

// A cursor drawn over the image at the clone source. Every setter answers the cursor itself so
// the tool can chain its updates; point getters answer the stored point.
class ICloneStampCursor {
 public:
  virtual ~ICloneStampCursor() = default;

  virtual void createResources() = 0;
  virtual void releaseResources() = 0;
  // Draws in the current (image) coordinates.
  virtual void draw(bool flag) = 0;
  virtual ICloneStampCursor* setRadius(int radius) = 0;
  virtual int getRadius() const = 0;
  virtual ICloneStampCursor* setPosition(const vect2<int>& position) = 0;
  virtual const vect2<int>& getPosition() const = 0;
  virtual ICloneStampCursor* setFeather(float feather) = 0;
  virtual float getFeather() const = 0;
  virtual ICloneStampCursor* setFlow(float flow) = 0;
  virtual float getFlow() const = 0;
  virtual ICloneStampCursor* setDestinationSelected(bool selected) = 0;
  virtual bool isDestinationSelected() const = 0;
  virtual ICloneStampCursor* setDestination(const vect2<int>& destination) = 0;
  virtual const vect2<int>& getDestination() const = 0;
  virtual ICloneStampCursor* setSourceSelected(bool selected) = 0;
  virtual bool isSourceSelected() const = 0;
  virtual ICloneStampCursor* setSource(const vect2<int>& source) = 0;
  virtual const vect2<int>& getSource() const = 0;
  virtual ICloneStampCursor* setZoom(float zoom) = 0;
  virtual float getZoom() const = 0;
  virtual ICloneStampCursor* setTouchActive(bool active) = 0;
  virtual bool isTouchActive() const = 0;

  // The one kind of cursor, over the editor's resource manager; the caller owns it.
  static ICloneStampCursor* createCursor();
};
