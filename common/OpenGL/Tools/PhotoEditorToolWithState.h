// Tool states as snapshot objects for undo records, and the tool base that keeps one state record.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorToolState.h"
#include "OpenGL/Tools/PhotoEditorToolCommon.h"
#include "OpenGL/Tools/ToolStateRecords.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>
#include <string>

// The undo queue only ever hands a tool the states that tool made; a state of another type is a
// broken invariant that ends the process.
[[noreturn]] void abortOnIncompatibleAssignment();
[[noreturn]] void abortOnIncompatibleComparison(const std::string& thisType, const std::string& otherType);

// A snapshot holding one state record S by value.
template <class S>
class TPhotoEditorToolState : public PhotoEditorToolState {
 public:
  TPhotoEditorToolState() = default;
  explicit TPhotoEditorToolState(const S& state) : m_state(state) {}

  static const std::string& staticTypeName() {
    static const std::string name = "TPhotoEditorToolState[" + S::staticTypeName() + "]";
    return name;
  }
  const std::string& typeName() const override { return staticTypeName(); }
  // The record's keys, with no level of their own.
  void serialize(SessionStorage* storage) override { m_state.serialize(storage); }
  PhotoEditorToolState* clone() const override { return new TPhotoEditorToolState(m_state); }
  void copyFrom(const PhotoEditorToolState* other) override {
    const auto* typed = dynamic_cast<const TPhotoEditorToolState*>(other);
    if (typed == nullptr) abortOnIncompatibleAssignment();
    m_state = typed->m_state;
  }
  bool equals(const PhotoEditorToolState* other) const override {
    const auto* typed = dynamic_cast<const TPhotoEditorToolState*>(other);
    if (typed == nullptr) abortOnIncompatibleComparison(typeName(), other != nullptr ? other->typeName() : "(none)");
    return m_state == typed->m_state;
  }

  const S& state() const { return m_state; }

 private:
  S m_state;
};

// The tool base with the tool's current state record; the undo queue snapshots and restores it.
template <class S>
class TPhotoEditorToolWithState : public PhotoEditorToolCommon {
 public:
  PhotoEditorToolState* createToolState() override { return new TPhotoEditorToolState<S>(m_state); }
  void setToolState(PhotoEditorToolState* state) override {
    const auto* typed = dynamic_cast<const TPhotoEditorToolState<S>*>(state);
    if (typed == nullptr) abortOnIncompatibleAssignment();
    m_state = typed->state();
  }
  bool isToolStateEqual(PhotoEditorToolState* state) override {
    const TPhotoEditorToolState<S> snapshot(m_state);
    return snapshot.equals(state);
  }
  bool acceptsToolState(const PhotoEditorToolState* state) const override {
    return dynamic_cast<const TPhotoEditorToolState<S>*>(state) != nullptr;
  }
  // A state-changed hook for the tools; nothing in the base.
  virtual void onToolStateChanged() {}

 protected:
  S m_state;
};
