// The presets dictionary "save.dat": shipped in the bundle, kept changed in the user's data folder.
#pragma once

#include <mutex>
#include <string>

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace platform {

// The presets file name, in the bundle and in the user's folder alike.
inline constexpr char KPresetsFileName[] = "save.dat";

// The user's copy in userFolder when it exists and reads as a dictionary, else the bundle's;
// an empty dictionary when neither does. A damaged user copy is logged and passed over.
PropertyList readPresets(const std::string& userFolder, const Bundle& bundle);
// Writes the presets to the user's copy only (the bundle stays as shipped), atomically and readable
// by the user alone (0600): they carry credentials.
bool writePresets(const std::string& userFolder, const PropertyList& presets);

// The same over dataFolder() and the main bundle.
PropertyList loadPresets();
bool savePresets(const PropertyList& presets);

// The process's presets, loaded at launch and written back at termination; the screens read and
// write single keys from any thread. A missing key reads as None: false, 0, empty.
class PresetsDictionary {
 public:
  PropertyList value(const std::string& key) const;
  bool boolValue(const std::string& key) const { return value(key).boolValue(); }
  void set(const std::string& key, PropertyList value);
  // The whole dictionary, and replacing it (at launch).
  PropertyList dictionary() const;
  void replace(PropertyList presets);

 private:
  mutable std::mutex m_mutex;
  PropertyList m_presets = PropertyList::dictionary();  // guarded by m_mutex
};

}  // namespace platform

extern platform::PresetsDictionary g_presets;
