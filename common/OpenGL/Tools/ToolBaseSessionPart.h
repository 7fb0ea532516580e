// The tool base's session keys as an object of their own, which tools write under "parent".
#pragma once

#include "OpenGL/Tools/PhotoEditorToolCommon.h"
#include "Sessions/SessionObject.h"

class ToolBaseSessionPart : public SessionObject {
 public:
  explicit ToolBaseSessionPart(PhotoEditorToolCommon& tool) : m_tool(tool) {}
  const std::string& typeName() const override { return m_tool.PhotoEditorToolCommon::typeName(); }
  void serialize(SessionStorage* storage) override { m_tool.PhotoEditorToolCommon::serialize(storage); }

 private:
  PhotoEditorToolCommon& m_tool;
};
