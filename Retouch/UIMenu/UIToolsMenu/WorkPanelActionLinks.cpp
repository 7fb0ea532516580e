// Wiring a work panel's views to it and cutting the wires when the panel goes.
#include "Retouch/UIMenu/UIToolsMenu/WorkPanelActionLinks.h"

WorkPanelActionLinks::~WorkPanelActionLinks() {
  // A control already destroyed has an expired lifetime, so its stored pointer is never touched.
  for (const ControlLink& link : m_controls)
    if (!link.lifetime.expired()) link.control->removeTarget(m_owner);
  // A recogniser is removed only while both its view and the recogniser itself are still alive.
  for (const RecognizerLink& link : m_recognizers)
    if (!link.viewLifetime.expired() && !link.recognizerLifetime.expired())
      link.view->removeGestureRecognizer(link.recognizer);
}

void WorkPanelActionLinks::addAction(ui::Control& control, unsigned events, ui::Control::Action action) {
  control.addTarget(m_owner, std::move(action), events);
  m_controls.push_back({&control, control.lifetime()});
}

void WorkPanelActionLinks::addGestureRecognizer(ui::View& view, std::unique_ptr<ui::GestureRecognizer> recognizer) {
  ui::GestureRecognizer* added = view.addGestureRecognizer(std::move(recognizer));
  // Ownership of the recogniser passes to the view; only the returned pointer and both lifetimes
  // are kept here.
  m_recognizers.push_back({&view, added, view.lifetime(), added->lifetime()});
}
