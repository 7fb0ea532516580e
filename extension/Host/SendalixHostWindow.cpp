// The host's window, its bar and the plug-in's controller for one edit.
#include "extension/Host/SendalixHostWindow.h"

#include <memory>
#include <optional>

#include "Retouch/Sources/Automation/DrivenEditingView.h"
#include "algotest/algotest/algotest_log.h"
#include "extension/Host/SendalixHostBar.h"
#include "extension/Host/SendalixHostEndSignals.h"
#include "extension/Host/SendalixHostGoneWatch.h"
#include "extension/SendalixViewController.h"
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
  HostEdit edit;
};

}  // namespace

HostEdit editInHostWindow(const HostPhoto& photo, const OutsideEnds& outsideEnds) {
  HostRun run;
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return run.edit;
  const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
  ui::Window* window = application->setWindow(ui::Window::create(KHostWindowTitle, {points.width, points.height}));
  if (window == nullptr) {
    ALGOTEST_LOG_ERROR("The host's window cannot be made");
    return run.edit;
  }
  run.edit.windowMade = true;

  auto made = std::make_unique<SendalixViewController>([window] { return window->glContext().createSharedContext(); });
  SendalixViewController& plugIn = *made;
  plugIn.setRenderedContent(photo.renderedContent);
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
        run.handingBack = run.edit.cancelled = true;
        bar->setButtonsEnabled(false);
        plugIn.cancelContentEditing();
        platform::printTestMarker("edit cancelled");
        application->terminate();
      },
      [&] {
        if (run.handingBack) return;
        run.handingBack = true;
        bar->setButtonsEnabled(false);
        platform::printTestMarker("edit handing back");
        ui::Application* app = application.get();
        plugIn.finishContentEditingWithCompletionHandler([&run, app](std::unique_ptr<platform::ContentEditingOutput> output) {
          std::shared_ptr<const platform::ContentEditingOutput> handed(std::move(output));
          platform::RunLoop::main().performOnMainThread([&run, app, handed] {
            run.edit.output = handed;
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
  if (photo.earlierAdjustment && plugIn.canHandleAdjustmentData(*photo.earlierAdjustment))
    ALGOTEST_LOG_ERROR("The plug-in would resume the earlier edit of %s; it gets the photo as it is",
                       photo.fullSizeImagePath.c_str());
  plugIn.startContentEditingWithInput(std::make_shared<platform::ContentEditingInput>(
      photo.fullSizeImagePath, photo.earlierAdjustment, photo.renderedContentPath));
  // Stopped before the application goes, whose run loop it performs on.
  std::unique_ptr<HostGoneWatch> hostWatch;
  const EndSignals* const endSignals = outsideEnds.endSignals;
  if (outsideEnds.hostConnection || endSignals) {
    const std::optional<int> endAsked = endSignals ? std::optional<int>(endSignals->descriptor()) : std::nullopt;
    hostWatch = HostGoneWatch::start(outsideEnds.hostConnection, endAsked, [&](HostGoneWatch::Ending ending) {
      if (ending == HostGoneWatch::Ending::EndAsked && run.handingBack) {
        // Cut off, a Done under way would lose the edit; it closes the window itself. (A Cancel
        // under way has closed it already.)
        ALGOTEST_LOG_ERROR("The plug-in is asked to end: the hand-back under way finishes first");
        return;
      }
      if (ending == HostGoneWatch::Ending::HostGone)
        ALGOTEST_LOG_ERROR("The host is gone: the edit ends with nothing handed back");
      else
        ALGOTEST_LOG_ERROR("The plug-in is asked to end: the edit ends with nothing handed back");
      run.handingBack = true;
      plugIn.cancelContentEditing();
      application->terminate();
    });
  }
  application->run();
  hostWatch.reset();

  // The controller goes while the window and its context still exist; it waits for its jobs.
  automation::setDrivenEditingViewFinder({});
  window->setRootViewController(nullptr);
  if (run.edit.output) platform::printTestMarker("edit handed back");
  return run.edit;
}

}  // namespace sendalix_host
