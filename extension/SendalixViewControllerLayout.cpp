// The plug-in's controller: appearance, layout, size changes and the host bar's height.
#include "extension/SendalixViewController.h"

void SendalixViewController::viewWillAppear(bool) {}

void SendalixViewController::viewDidLayoutSubviews() {}

void SendalixViewController::viewDidAppear(bool) {}

void SendalixViewController::viewWillTransitionToSize(const ui::Size&, ui::TransitionCoordinator&) {}

double SendalixViewController::getExtensionTopBarHeight() { return 0; }
