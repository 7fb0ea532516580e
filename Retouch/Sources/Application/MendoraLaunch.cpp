// The program's start and its run loop.
#include "Retouch/Sources/Application/MendoraLaunch.h"

#include <cstdio>

#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Sources/Application/AppDelegate.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

LaunchArguments parseLaunchArguments(int argc, const char* const* argv) {
  LaunchArguments arguments;
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [FILE]\n", argc > 0 ? argv[0] : "mendora");
    arguments.valid = false;
    return arguments;
  }
  if (argc == 2) arguments.file = std::string(argv[1]);
  return arguments;
}

void prepareEngine() {
  static const bool prepared = [] {
    registerPhotoEditorSessionTypes();
    registerImageProviderSessionTypes();
    registerPhotoEditorToolSessionTypes();
    installPhotoEditorTools();
    return true;
  }();
  (void)prepared;
}

int runMendora(int argc, const char* const* argv) {
  const LaunchArguments arguments = parseLaunchArguments(argc, argv);
  if (!arguments.valid) return 2;
  prepareEngine();
  platform::SystemClock clock;
  AppDelegate delegate(platform::UserDefaults::standardUserDefaults());
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  application->launch(arguments.file);
  if (delegate.manager() == nullptr) return 1;
  application->run();
  return 0;
}
