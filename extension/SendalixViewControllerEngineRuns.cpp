// The plug-in's controller: the object removal run and the engine's background actions.
#include "extension/SendalixViewController.h"

void SendalixViewController::startRetouching() {}
void SendalixViewController::createNewBackgroundThread(const BackgroundAction&) {}
void SendalixViewController::createNewBackgroundThreadWithGlContext(const BackgroundAction&) {}
