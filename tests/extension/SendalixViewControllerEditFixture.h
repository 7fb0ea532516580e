// The plug-in's controller handed a photo and asked for its edit back, as a host does.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "SendalixViewControllerTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ContentEditingInput.h"
#include "platform/ContentEditingOutput.h"
#include "platform/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace sendalix_view_controller_test {

// What a finish handed back, and whether on the main thread.
struct SendalixHandedBack {
  std::mutex mutex;
  std::unique_ptr<platform::ContentEditingOutput> output;
  std::atomic<bool> received{false};
  std::atomic<bool> onMainThread{false};
};

class SendalixViewControllerEditTest : public SendalixViewControllerTest {
 protected:
  void SetUp() override {
    SendalixViewControllerTest::SetUp();
    loadController();
  }
  void TearDown() override {
    SendalixViewControllerTest::TearDown();
    SendalixViewController::setPhysicalMemoryReader(nullptr);
  }

  std::shared_ptr<const platform::ContentEditingInput> inputFor(const std::string& path) const {
    return std::make_shared<platform::ContentEditingInput>(path, std::nullopt, rendered);
  }
  // Hands the photo over and waits until the plug-in has opened it (or given up).
  bool start(const std::string& path) {
    controller->startContentEditingWithInput(inputFor(path));
    return pumpUntilIdle();
  }
  bool opened() const { return controller->imageProvider() != nullptr && controller->activeMenu() == KMenuDesktop; }
  // The editor's picture size, read in the view's scope.
  std::pair<int, int> editorSize() {
    std::pair<int, int> size{-1, -1};
    OpenGLRetouchView::Scope scope = controller->glView()->tryScope();
    if (scope) size = {getPhotoEditor()->getImageWidth(), getPhotoEditor()->getImageHeight()};
    return size;
  }
  std::string presentedAlert() const {
    const auto* alert = dynamic_cast<const ui::AlertController*>(controller->presentedViewController());
    return alert ? alert->message() : std::string();
  }
  // Asks for the edit and waits for it.
  std::shared_ptr<SendalixHandedBack> finish() {
    auto handedBack = std::make_shared<SendalixHandedBack>();
    controller->finishContentEditingWithCompletionHandler([handedBack](std::unique_ptr<platform::ContentEditingOutput> output) {
      std::lock_guard<std::mutex> lock(handedBack->mutex);
      handedBack->output = std::move(output);
      handedBack->onMainThread = platform::RunLoop::isMainThread();
      handedBack->received = true;
    });
    return handedBack;
  }

  testsupport::TemporaryFolder folder;
  const std::string rendered = folder.file("rendered.jpg");
};

}  // namespace sendalix_view_controller_test
