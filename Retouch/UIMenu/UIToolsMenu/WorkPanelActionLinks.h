// The actions and gesture recognisers a work panel hangs on its views, taken off when it goes.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"

// A panel's views are handed to the view tree and may outlive the panel (a tool's work view stays
// in the bottom container until the next tool's replaces it), while every action on them calls
// into the panel. The links remember what was wired and, when destroyed, remove the owner's
// actions from the controls and the recognisers from their views, skipping views already gone.
class WorkPanelActionLinks {
 public:
  // owner: the target under which actions are added (not owned).
  explicit WorkPanelActionLinks(const void* owner) : m_owner(owner) {}
  ~WorkPanelActionLinks();
  WorkPanelActionLinks(const WorkPanelActionLinks&) = delete;
  WorkPanelActionLinks& operator=(const WorkPanelActionLinks&) = delete;

  void addAction(ui::Control& control, unsigned events, ui::Control::Action action);
  void addGestureRecognizer(ui::View& view, std::unique_ptr<ui::GestureRecognizer> recognizer);

 private:
  struct ControlLink {
    ui::Control* control;
    std::weak_ptr<const void> lifetime;
  };
  struct RecognizerLink {
    ui::View* view;
    ui::GestureRecognizer* recognizer;
    std::weak_ptr<const void> viewLifetime;
    std::weak_ptr<const void> recognizerLifetime;
  };

  const void* m_owner;
  std::vector<ControlLink> m_controls;
  std::vector<RecognizerLink> m_recognizers;
};
