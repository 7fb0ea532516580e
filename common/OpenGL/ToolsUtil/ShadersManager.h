// Shader sources by file name.
#pragma once

#include <map>
#include <string>

// A map from shader file name ("no_tex.vsh") to its source text, filled from the resource index
// and data texts; a later entry of a name replaces an earlier one.
class ShadersManager {
 public:
  ShadersManager() = default;
  ShadersManager(const std::string& index, const std::string& data);
  virtual ~ShadersManager() = default;

  // Parses the index (whitespace-separated triples: name, start, end) and stores the bytes
  // [start, end) of data under each name. False without change when either text is empty.
  // A malformed index ends the process: the engine cannot draw without its shaders.
  bool init(const std::string& index, const std::string& data);

  // The source text, or an empty text (logged) for an unknown name.
  std::string getShaderData(const std::string& name) const;

 private:
  std::map<std::string, std::string> m_sources;
};
