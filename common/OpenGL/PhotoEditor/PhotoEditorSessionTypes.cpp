// Registration of the editor core's session classes with the serialisation factory.
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorHistorySessionTypes.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArrayImpl.h"
#include "Sessions/SerializeFactory.h"

namespace {

using ImageSplitCreator = TSerializeObjectFactory<ImageSplit>;
using PhotoEditorLayerArrayImplCreator = TSerializeObjectFactory<PhotoEditorLayerArrayImpl>;

// Documents may name the array by its abstract type; it is read as the one implementation.
class PhotoEditorLayerArrayCreator : public SerializeObjectFactory {
 public:
  SessionObject* create() override { return new PhotoEditorLayerArrayImpl; }
  const std::string& typeName() const override {
    static const std::string name = "PhotoEditorLayerArray";
    return name;
  }
};

// A fresh id from the editor's sequence, which the stored "layer_id" then replaces.
class ImageSplitLayerCreator : public SerializeObjectFactory {
 public:
  SessionObject* create() override { return new ImageSplitLayer(-1); }
  const std::string& typeName() const override { return ImageSplitLayer::staticTypeName(); }
};

}  // namespace

void registerPhotoEditorSessionTypes() {
  static ImageSplitCreator imageSplit;
  static PhotoEditorLayerArrayCreator layerArray;
  static PhotoEditorLayerArrayImplCreator layerArrayImpl;
  static ImageSplitLayerCreator imageLayer;
  SerializeFactory* factory = getSerializeFactory();
  factory->addFactory(&imageSplit);
  factory->addFactory(&layerArray);
  factory->addFactory(&layerArrayImpl);
  factory->addFactory(&imageLayer);
  registerPhotoEditorHistorySessionTypes();
}
