// The attribute and uniform slots of every numbered program's row of locations.
#pragma once

// The slots the engine addresses by name; the others are looked up all the same.
enum ELocatorId {
  KVertexLoc = 0,
  KSamplerLoc = 1,
  KSamplerLoc2 = 3,
  KSamplerLoc3 = 4,
  KTexCoordLoc = 5,
  KTexCoordLoc2 = 6,
  KTexCoordLoc3 = 7,
  KColorLoc = 19,
  KAlphaTestLoc = 21,
  KParameter = 22,
  KEffParam0Loc = 23,
  KEffParam2Loc = 25,
  KEffParam3Loc = 26,
  KEffParam4Loc = 27,
};

constexpr int KLocatorsCount = 67;

struct LocatorName {
  const char* name;  // the identifier in the shader texts
  bool attribute;    // looked up with glGetAttribLocation, else glGetUniformLocation
};

// Indexed by slot.
extern const LocatorName KLocatorNames[KLocatorsCount];
