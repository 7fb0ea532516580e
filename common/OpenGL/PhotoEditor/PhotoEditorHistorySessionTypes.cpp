// Registration of the editor images and the undo history with the serialisation factory.
#include "OpenGL/PhotoEditor/PhotoEditorHistorySessionTypes.h"

#include "OpenGL/PhotoEditor/PhotoActionCanvasSettings.h"
#include "OpenGL/PhotoEditor/PhotoActionGlobalHistoryIndex.h"
#include "OpenGL/PhotoEditor/PhotoActionLayerStateChange.h"
#include "OpenGL/PhotoEditor/PhotoActionReshape.h"
#include "OpenGL/PhotoEditor/PhotoActionTextureChange.h"
#include "OpenGL/PhotoEditor/PhotoActionToolState.h"
#include "OpenGL/PhotoEditor/PhotoActionTransformChange.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageArrayImpl.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "Sessions/SerializeFactory.h"

#include <initializer_list>

namespace {

using PhotoEditorImageCreator = TSerializeObjectFactory<PhotoEditorImage>;
using PhotoEditorImageArrayCreator = TSerializeObjectFactory<PhotoEditorImageArrayImpl>;
using UndoRedoQueueCreator = TSerializeObjectFactory<UndoRedoQueue>;
using UndoRedoRecordCreator = TSerializeObjectFactory<UndoRedoRecord>;
using PhotoActionTransformCreator = TSerializeObjectFactory<PhotoActionTransformChange>;
using PhotoActionLayerStateCreator = TSerializeObjectFactory<PhotoActionLayerStateChange>;
using PhotoActionTextureCreator = TSerializeObjectFactory<PhotoActionTextureChange>;
using PhotoActionReshapeCreator = TSerializeObjectFactory<PhotoActionReshape>;
// Canvas-settings records are written like the others, so they must come back like the others.
using PhotoActionCanvasSettingsCreator = TSerializeObjectFactory<PhotoActionCanvasSettings>;
using PhotoActionToolStateCreator = TSerializeObjectFactory<PhotoActionToolState>;
using PhotoActionGlobalHistoryIndexCreator = TSerializeObjectFactory<PhotoActionGlobalHistoryIndex>;

}  // namespace

// The creators are function-local statics, so each is built on the first call and lives for the
// rest of the process, and the factory is handed addresses that stay valid. A second call builds
// nothing new but hands the same objects to the factory again.
void registerPhotoEditorHistorySessionTypes() {
  static PhotoEditorImageCreator image;
  static PhotoEditorImageArrayCreator imageArray;
  static UndoRedoQueueCreator queue;
  static UndoRedoRecordCreator record;
  static PhotoActionTransformCreator transform;
  static PhotoActionLayerStateCreator layerState;
  static PhotoActionTextureCreator texture;
  static PhotoActionReshapeCreator reshape;
  static PhotoActionCanvasSettingsCreator canvasSettings;
  static PhotoActionToolStateCreator toolState;
  static PhotoActionGlobalHistoryIndexCreator globalHistoryIndex;
  // The one process-wide factory that session reading looks creators up in.
  SerializeFactory* factory = getSerializeFactory();
  // The order of this list is the registration order the header states, so a new record type needs
  // both a static above and an entry here at the place it should take.
  for (SerializeObjectFactory* creator : std::initializer_list<SerializeObjectFactory*>{
           &image, &imageArray, &queue, &record, &transform, &layerState, &texture, &reshape, &canvasSettings,
           &toolState, &globalHistoryIndex})
    factory->addFactory(creator);
}
