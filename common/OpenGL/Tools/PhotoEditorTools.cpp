// The tools of the menus: the factory the editor uses and the session creators of tools and states.
#include "OpenGL/Tools/PhotoEditorTools.h"

#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/Tools/DesktopPhotoEditorTool.h"
#include "OpenGL/Tools/FirstScreenPhotoEditorTool.h"
#include "Sessions/SerializeFactory.h"

namespace {

class MenuToolFactory : public PhotoEditorToolFactory {
 public:
  bool hasTool(EActiveMenu menu) const override { return menu >= KMenuIdle && menu <= KMenuStartScreen; }
  PhotoEditorTool* createTool(EActiveMenu menu) override { return createPhotoEditorTool(menu); }
};

// Makes a tool with its default constructor.
template <class T>
class PhotoEditorToolCreator : public SerializeObjectFactory {
 public:
  SessionObject* create() override { return new T(); }
  const std::string& typeName() const override { return T::staticTypeName(); }
};

// Makes a state wrapper holding a default record.
template <class S>
class PhotoEditorToolStateCreator : public SerializeObjectFactory {
 public:
  SessionObject* create() override { return new TPhotoEditorToolState<S>(); }
  const std::string& typeName() const override { return TPhotoEditorToolState<S>::staticTypeName(); }
};

}  // namespace

PhotoEditorTool* createPhotoEditorTool(EActiveMenu menu) {
  switch (menu) {
    case KMenuIdle:
    case KMenuDesktop:
      return new DesktopPhotoEditorTool();
    case KMenuStartScreen:
      return new FirstScreenPhotoEditorTool();
    default:
      return nullptr;
  }
}

void installPhotoEditorTools() {
  static MenuToolFactory factory;
  installPhotoEditorToolFactory(&factory);
}

void registerPhotoEditorToolSessionTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The removal and clone-stamp tools and their states join this list in this order.
  static PhotoEditorToolCreator<FirstScreenPhotoEditorTool> firstScreen;
  static PhotoEditorToolCreator<DesktopPhotoEditorTool> desktop;
  static PhotoEditorToolStateCreator<TDesktopState> desktopState;
  static PhotoEditorToolStateCreator<TClonestampState> clonestampState;
  SerializeFactory* factory = getSerializeFactory();
  factory->addFactory(&firstScreen);
  factory->addFactory(&desktop);
  factory->addFactory(&desktopState);
  factory->addFactory(&clonestampState);
}
