// The liquify tool's work panels: Brush, Eraser and Settings over the apply strip.
#pragma once

#include "Retouch/UIMenu/UIToolsMenu/CustomToolWorkMenuiPhone.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

// The tablet's panel is the base work panel as it is.
class CustomLiquifyWorkMenuiPad : public CustomWorkMenu {};

// The phone's panel lays itself out again for each orientation.
class CustomLiquifyWorkMenuiPhone : public CustomToolWorkMenuiPhone {};
