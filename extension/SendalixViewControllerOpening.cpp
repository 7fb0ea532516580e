// The plug-in's controller: opening the photo the host hands over.
#include "extension/SendalixViewController.h"

void SendalixViewController::openingImageWithProgress(int) {}
