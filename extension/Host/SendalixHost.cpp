// sendalix-host: the plug-in's process prepared, the photo handed over from files and the output written back to files.
#include "extension/Host/SendalixHost.h"

#include <cstdio>
#include <memory>

#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Help/ToolTips/MendoraQuickHintMaker.h"
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "extension/Host/ProcessSessions.h"
#include "extension/Host/SendalixHostEndSignals.h"
#include "extension/Host/SendalixHostFiles.h"
#include "extension/Host/SendalixHostWindow.h"
#include "extension/MendoraMenuFactory.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "platform/ProgramName.h"
#include "platform/TestMarkers.h"

void preparePlugInProcess() {
  // Sendalix keeps its own settings, sessions and undo files; its processes fix the name first.
  platform::ProgramName::fix(KPlugInProgramName);
  // Two windows of the plug-in may be open at once, each in its own process.
  sendalix_host::keepSessionsInThisProcessFolder();
  setBuildVariant(BuildVariant::Extension);
  RootMenu::setRootMenuMaker([] { return std::make_unique<EditingRootMenu>(); });
  // The plug-in's root menu names the chosen tool in a tool tip as the program's does.
  QuickHintMaker::install(&MendoraQuickHintMaker::shared());
  registerPhotoEditorSessionTypes();
  registerImageProviderSessionTypes();
  registerPhotoEditorToolSessionTypes();
  installPhotoEditorTools();
  MenuFactoryManager::installMenuFactoryMaker(sendalix::getMenuFactory);
}

int runSendalixHost(int argc, const char* const* argv) {
  using namespace sendalix_host;
  const HostCommandLine command = parseHostCommandLine(argc, argv);
  if (!command.files) {
    std::fprintf(stderr, "%s\n", command.error.c_str());
    return KExitUsage;
  }
  const HostFiles files = *command.files;
  preparePlugInProcess();
  removeRenderedContentOfEndedHosts();

  // Asked to end (a logout, Ctrl+C, kill), the edit ends as closing the window does, or once Done
  // has begun, as Done does: caught until the output has been written.
  const std::unique_ptr<EndSignals> endSignals = EndSignals::catchWhileAlive();
  const HostEdit edit = editInHostWindow(photoToEdit(files, command.earlierAdjustment), {std::nullopt, endSignals.get()});
  if (!edit.windowMade || edit.cancelled) return KExitNotEdited;
  std::string message;
  const int status = takeOutput(edit.output.get(), files, message);
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  if (status == KExitEdited) platform::printTestMarker("edit finished");
  return status;
}
