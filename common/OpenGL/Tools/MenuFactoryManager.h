// The access point through which tools obtain the menu factory of the program.
#pragma once

#include <functional>
#include <memory>

class IMenuFactory;

// The program installs how its factories are made (the application's and the extension's differ;
// tests install a recording one). Until then every menu gets a plain bridge.
class MenuFactoryManager {
 public:
  using Maker = std::function<std::unique_ptr<IMenuFactory>()>;

  // A new factory owned by the caller, made by the installed maker.
  static std::unique_ptr<IMenuFactory> getMenuFactory();
  // Installs maker (an empty one restores the plain default) and returns the one it replaces.
  // Installed at start-up on the main thread, before any tool is made.
  static Maker installMenuFactoryMaker(Maker maker);
};
