// The values every clone-source cursor keeps for the tool.
#pragma once

#include "OpenGL/Tools/ICloneStampCursor.h"

// Only a pointer to the manager is stored, so a forward declaration is enough here.
class VLResourceManager;

// Stores what the tool hands over and answers it back; drawing is left to the kinds of cursor.
class CloneStampCursorCommon : public ICloneStampCursor {
 public:
  // The manager pointer is only stored; this class never deletes it, and a null one is kept as
  // given.
  explicit CloneStampCursorCommon(VLResourceManager* resources) : m_resource_manager(resources) {}

  // Each setter stores its value as given, with no check or clamp, and returns this cursor so the
  // tool can chain all its updates in one expression.
  ICloneStampCursor* setRadius(int radius) override { m_radius = radius; return this; }
  int getRadius() const override { return m_radius; }
  ICloneStampCursor* setPosition(const vect2<int>& position) override { m_position = position; return this; }
  const vect2<int>& getPosition() const override { return m_position; }
  ICloneStampCursor* setFeather(float feather) override { m_feather = feather; return this; }
  float getFeather() const override { return m_feather; }
  ICloneStampCursor* setFlow(float flow) override { m_flow = flow; return this; }
  float getFlow() const override { return m_flow; }
  ICloneStampCursor* setDestinationSelected(bool selected) override { m_destination_selected = selected; return this; }
  bool isDestinationSelected() const override { return m_destination_selected; }
  ICloneStampCursor* setDestination(const vect2<int>& destination) override { m_destination = destination; return this; }
  const vect2<int>& getDestination() const override { return m_destination; }
  ICloneStampCursor* setSourceSelected(bool selected) override { m_source_selected = selected; return this; }
  bool isSourceSelected() const override { return m_source_selected; }
  ICloneStampCursor* setSource(const vect2<int>& source) override { m_source = source; return this; }
  const vect2<int>& getSource() const override { return m_source; }
  ICloneStampCursor* setZoom(float zoom) override { m_zoom = zoom; return this; }
  float getZoom() const override { return m_zoom; }
  ICloneStampCursor* setTouchActive(bool active) override { m_touch_active = active; return this; }
  bool isTouchActive() const override { return m_touch_active; }

 protected:
  // Defaults before the tool sets anything: radius 0, feather, flow and zoom of 1, neither point
  // selected, both points at the origin and no touch active.
  int m_radius = 0;
  vect2<int> m_position{0, 0};
  float m_feather = 1;
  float m_flow = 1;
  bool m_destination_selected = false;
  bool m_source_selected = false;
  // Destination and source are kept as the tool hands them over; the tool clamps only the position
  // it sets, not the source it passes here.
  vect2<int> m_destination{0, 0};
  vect2<int> m_source{0, 0};
  float m_zoom = 1;
  bool m_touch_active = false;
  // Kept for cursor kinds that draw resource textures; the sight draws its own picture.
  VLResourceManager* m_resource_manager;
};
