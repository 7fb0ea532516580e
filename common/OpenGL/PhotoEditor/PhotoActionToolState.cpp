// The undo action that gives the tool back one of its states.
#include "OpenGL/PhotoEditor/PhotoActionToolState.h"

#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolState.h"
#include "Sessions/SessionStorage.h"
#include "Sessions/creator.h"
#include "algotest/algotest/algotest_log.h"

// A default-built action has no target, so canPerformOn refuses it until serialize has read a
// state into it.
PhotoActionToolState::PhotoActionToolState() = default;

PhotoActionToolState::PhotoActionToolState(PhotoEditorToolState* target) : m_target(target) {}

PhotoActionToolState::~PhotoActionToolState() = default;

const std::string& PhotoActionToolState::staticTypeName() {
  static const std::string name = "ToolStateAction";
  return name;
}

void PhotoActionToolState::serialize(SessionStorage* storage) {
  PhotoEditorToolState* target = m_target.get();
  // When reading, the storage may hand back a different state through this creator; when writing,
  // the pointer comes back unchanged.
  creator<PhotoEditorToolState*> setTarget(target);
  storage->serializeCompound("target_tool_state", target, setTarget, false);
  // A new pointer from the storage becomes the owned target, and reset deletes the state held
  // before.
  if (target != m_target.get()) m_target.reset(target);
}

void PhotoActionToolState::performAction(PhotoEditorTool* tool, double from, double to) {
  // The action keeps ownership of its state, so undo and redo can apply it any number of times.
  tool->setToolState(m_target.get());
  reportProgress(from, to);
}

// A tool state lives in the session itself and holds no undo file, so it adds nothing and marks
// nothing in counted.
long PhotoActionToolState::getSizeOnDisk(std::set<int>&) const { return 0; }

bool PhotoActionToolState::canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*&) const {
  if (!tool || !m_target) return false;
  // A state built for another tool is logged and refused instead of being applied.
  if (!tool->acceptsToolState(m_target.get())) {
    ALGOTEST_LOG_ERROR("A state of type \"%s\" does not belong to the tool \"%s\".", m_target->typeName().c_str(),
                       tool->typeName().c_str());
    return false;
  }
  return true;
}

PhotoAction* PhotoActionToolState::clone() const {
  // Each copy gets its own cloned state, so deleting one action never frees the other's; an action
  // without a target clones to one without.
  return new PhotoActionToolState(m_target ? m_target->clone() : nullptr);
}
