// The plug-in's controller: handing the edit back to the host, or nothing after a cancel.
#include "extension/SendalixViewController.h"
