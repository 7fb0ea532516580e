// The extra state of a kind of layer beyond its pixels and transform.
#pragma once

#include "OpenGL/PhotoEditor/TCopyInterface.h"
#include "Sessions/SessionObject.h"

// What a layer kind would restore on undo and redo besides its pixels and transform; stored in
// undo records and sessions and created by the serialisation factory by its type name. The image
// layer keeps no such state, so no layer kind of the editor implements it yet; undo records that
// carry one copy it through clone.
class CustomLayerState : public SessionObject, public TCopyInterface<CustomLayerState> {};
