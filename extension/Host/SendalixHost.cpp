// The host's window, its bar and the plug-in's controller, from the photo handed over to the output taken back.
#include "extension/Host/SendalixHost.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/PhotoEditorTools.h"
#include "Retouch/Help/ToolTips/MendoraQuickHintMaker.h"
#include "Retouch/Sources/Automation/DrivenEditingView.h"
#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "algotest/algotest/algotest_log.h"
#include "extension/Host/SendalixHostBar.h"
#include "extension/Host/SendalixHostFiles.h"
#include "extension/MendoraMenuFactory.h"
#include "extension/SendalixViewController.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "platform/AppFolders.h"
#include "platform/Clock.h"
#include "platform/ContentEditingInput.h"
#include "platform/DeviceProfile.h"
#include "platform/RunLoop.h"
#include "platform/TestMarkers.h"
#include "platform/ui/Application.h"

namespace sendalix_host {
namespace {

constexpr char KHostWindowTitle[] = "Sendalix";

// What the bar's presses leave for the end of the run.
struct HostRun {
  bool handingBack = false;
  bool cancelled = false;
  std::shared_ptr<const platform::ContentEditingOutput> output;
};

}  // namespace
}  // namespace sendalix_host

void preparePlugInProcess() {
  // Sendalix keeps its own settings, sessions and undo files.
  platform::setApplicationFolderName("sendalix");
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

  HostRun run;
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return KExitNotEdited;
  const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
  ui::Window* window = application->setWindow(ui::Window::create(KHostWindowTitle, {points.width, points.height}));
  if (window == nullptr) {
    ALGOTEST_LOG_ERROR("The host's window cannot be made");
    return KExitNotEdited;
  }

  auto made = std::make_unique<SendalixViewController>([window] { return window->glContext().createSharedContext(); });
  SendalixViewController& plugIn = *made;
  // Right below the host's bar: the plug-in reads the bar's height from where this view sits.
  auto guide = std::make_unique<ui::View>(ui::Rect(0, HostBar::KHeight, points.width, 0));
  guide->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  plugIn.setTopLayoutGuideView(guide.get());
  window->setRootViewController(std::move(made));
  window->rootView().addSubview(std::move(guide));

  HostBar* bar = nullptr;
  auto ownedBar = std::make_unique<HostBar>(
      points.width,
      [&] {
        if (run.handingBack) return;
        run.handingBack = run.cancelled = true;
        bar->setButtonsEnabled(false);
        plugIn.cancelContentEditing();
        platform::printTestMarker("edit cancelled");
        application->terminate();
      },
      [&] {
        if (run.handingBack) return;
        run.handingBack = true;
        bar->setButtonsEnabled(false);
        ui::Application* app = application.get();
        plugIn.finishContentEditingWithCompletionHandler([&run, app](std::unique_ptr<platform::ContentEditingOutput> output) {
          std::shared_ptr<const platform::ContentEditingOutput> handed(std::move(output));
          platform::RunLoop::main().performOnMainThread([&run, app, handed] {
            run.output = handed;
            app->terminate();
          }, false);
        });
      });
  bar = static_cast<HostBar*>(window->rootView().addSubview(std::move(ownedBar)));

  // A driving test's engine commands go through the plug-in's editing view.
  automation::setDrivenEditingViewFinder([&plugIn]() -> std::optional<automation::DrivenEditingView> {
    if (plugIn.glView() == nullptr) return std::nullopt;
    return automation::DrivenEditingView{plugIn.glView(), plugIn.runningJobs()};
  });
  application->launch(std::nullopt);
  const std::optional<platform::AdjustmentData> earlier = earlierAdjustment(files);
  // The plug-in never resumes an earlier edit, and this host keeps no original to hand over in its
  // place: the photo is edited as it is in either case.
  if (earlier && plugIn.canHandleAdjustmentData(*earlier))
    ALGOTEST_LOG_ERROR("The plug-in would resume the earlier edit of %s; it gets the photo as it is", files.input.c_str());
  plugIn.startContentEditingWithInput(
      std::make_shared<platform::ContentEditingInput>(files.input, earlier, renderedContentPath(files)));
  application->run();

  // The controller goes while the window and its context still exist; it waits for its jobs.
  automation::setDrivenEditingViewFinder({});
  window->setRootViewController(nullptr);
  if (run.cancelled) return KExitNotEdited;
  std::string message;
  const int status = takeOutput(run.output.get(), files, message);
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  if (status == KExitEdited) platform::printTestMarker("edit finished");
  return status;
}
