// The plug-in's controller: its creation, the editing screen it builds, the host's activity and its teardown.
#include "extension/SendalixViewController.h"

#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"

PhotoEditorUserInterface* SendalixViewController::makeEngineUserInterface() {
  return MendoraUserInterface::createUserInterface();
}

SendalixViewController::SendalixViewController(ContextMaker makeContext, UserInterfaceMaker makeUserInterface)
    : m_makeContext(std::move(makeContext)),
      m_makeUserInterface(std::move(makeUserInterface)),
      m_self(std::make_shared<SendalixViewController*>(this)) {}

SendalixViewController::~SendalixViewController() = default;

void SendalixViewController::loadView() { ui::ViewController::loadView(); }

void SendalixViewController::viewDidLoad() {}

void SendalixViewController::didReceiveMemoryWarning() {}

std::shared_ptr<const platform::ContentEditingInput> SendalixViewController::input() const {
  std::lock_guard<std::mutex> lock(m_inputMutex);
  return _input;
}

void SendalixViewController::setInput(std::shared_ptr<const platform::ContentEditingInput> input) {
  std::lock_guard<std::mutex> lock(m_inputMutex);
  _input = std::move(input);
}
