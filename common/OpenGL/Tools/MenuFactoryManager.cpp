// The access point through which tools obtain the menu factory of the program.
#include "OpenGL/Tools/MenuFactoryManager.h"

#include "OpenGL/Tools/IMenuFactory.h"
#include "OpenGL/Tools/SimpleUIMenu.h"

namespace {

// Until the screens install theirs: a plain bridge for every menu.
class SimpleMenuFactory : public IMenuFactory {
 public:
  PhotoEditorToolMenu* create(EActiveMenu) override { return new SimpleUIMenu(); }
};

MenuFactoryManager::Maker& installedMaker() {
  static MenuFactoryManager::Maker maker;
  return maker;
}

}  // namespace

std::unique_ptr<IMenuFactory> MenuFactoryManager::getMenuFactory() {
  const Maker& maker = installedMaker();
  if (maker) return maker();
  return std::make_unique<SimpleMenuFactory>();
}

MenuFactoryManager::Maker MenuFactoryManager::installMenuFactoryMaker(Maker maker) {
  Maker previous = std::move(installedMaker());
  installedMaker() = std::move(maker);
  return previous;
}
