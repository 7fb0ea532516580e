// The state records of the desktop and clone-stamp tools.
#pragma once

#include "Sessions/SessionObject.h"
#include "algotest/mathutils/vect.h"

#include <string>

// The desktop tool's one setting.
struct TDesktopState : public SessionObject {
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  bool operator==(const TDesktopState& other) const { return aditional_undo == other.aditional_undo; }

  bool aditional_undo = false;
};

// The clone stamp's source, destination and flags; the last three flags stay out of sessions.
struct TClonestampState : public SessionObject {
  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  bool operator==(const TClonestampState& other) const;

  bool apply_visible = false;
  bool source_selected = false;
  vect2<int> clone_stamp_source{0, 0};
  vect2<int> clone_stamp_start_position{0, 0};
  bool destination_selected = false;
  vect2<int> clone_stamp_destination{0, 0};
  bool flag_a = false;
  bool flag_b = false;
  bool flag_c = false;
};
