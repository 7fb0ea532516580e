// The registered editing screen.
#include "Retouch/Sources/UserInterface/RetouchMainView.h"

RetouchMainView* g_RetouchMainView = nullptr;
