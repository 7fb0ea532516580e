// The state records of the desktop and clone-stamp tools.
#include "OpenGL/Tools/ToolStateRecords.h"

#include "Sessions/SerializeValue.h"

// The name is a function-local static, so it is built once on the first call and every later call
// returns a reference to that same string.
const std::string& TDesktopState::staticTypeName() {
  static const std::string name = "TDesktopState";
  return name;
}

// The same key is used for writing and reading, so renaming it would leave saved sessions without
// a value for this flag.
void TDesktopState::serialize(SessionStorage* storage) { serializeValue(storage, "aditional_undo", aditional_undo); }

const std::string& TClonestampState::staticTypeName() {
  static const std::string name = "TClonestampState";
  return name;
}

// Six fields pass through serializeValue; flag_a, flag_b and flag_c do not, so after loading they
// keep whatever values the object already held.
void TClonestampState::serialize(SessionStorage* storage) {
  serializeValue(storage, "apply_visible", apply_visible);
  serializeValue(storage, "source_selected", source_selected);
  serializeValue(storage, "clone_stamp_source", clone_stamp_source);
  serializeValue(storage, "clone_stamp_start_position", clone_stamp_start_position);
  serializeValue(storage, "destination_selected", destination_selected);
  serializeValue(storage, "clone_stamp_destination", clone_stamp_destination);
}

bool TClonestampState::operator==(const TClonestampState& other) const {
  // Points are compared by their x and y members. All nine fields count, including the three flags
  // that are not saved, so a record that went through a session can differ from its source only in
  // those flags.
  auto same = [](vect2<int> a, vect2<int> b) { return a.x == b.x && a.y == b.y; };
  return apply_visible == other.apply_visible && source_selected == other.source_selected &&
         same(clone_stamp_source, other.clone_stamp_source) &&
         same(clone_stamp_start_position, other.clone_stamp_start_position) &&
         destination_selected == other.destination_selected &&
         same(clone_stamp_destination, other.clone_stamp_destination) && flag_a == other.flag_a &&
         flag_b == other.flag_b && flag_c == other.flag_c;
}
