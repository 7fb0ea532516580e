// Registration of the editor images and the undo history with the serialisation factory.
#pragma once

// Registers, in this order, the creators of "PhotoEditorImage", "PhotoEditorImageArrayImpl",
// "UndoRedoQueue", "UndoRedoRecord", "TransformChangeAction", "LayerStateChangeAction",
// "TextureChangeAction", "ReshapeAction", "ChangeCanvasSettingsAction", "ToolStateAction" and
// "GlobalHistoryIndexAction". Part of registerPhotoEditorSessionTypes().
void registerPhotoEditorHistorySessionTypes();
