// Registration of the editor core's session classes with the serialisation factory.
#pragma once

// Registers, in this order, the creators of "ImageSplit", "PhotoEditorLayerArray",
// "PhotoEditorLayerArrayImpl" and "ImageSplitLayer", then those of the undo/redo history and the
// image array (registerPhotoEditorHistorySessionTypes). Every program and test binary calls it
// once before it restores a session.
void registerPhotoEditorSessionTypes();
