// The launch installs the program's menu factory: the tools the engine makes get their bridges from it.
#include "MendoraAppTest.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"

namespace application_test {
namespace {

// Wraps the installed maker for its lifetime and notes, for every bridge made, the menu number,
// whether the program's factory made it ("none" without an installed maker) and whether it is the
// plain bridge.
class MenuFactoryInstallRecorder {
 public:
  MenuFactoryInstallRecorder() {
    m_installed = MenuFactoryManager::installMenuFactoryMaker([this] {
      return std::make_unique<Recording>(*this, m_installed ? m_installed() : nullptr);
    });
  }
  ~MenuFactoryInstallRecorder() { MenuFactoryManager::installMenuFactoryMaker(m_installed); }

  std::vector<std::string> made() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_made;
  }

 private:
  class Recording : public IMenuFactory {
   public:
    Recording(MenuFactoryInstallRecorder& owner, std::unique_ptr<IMenuFactory> installed)
        : m_owner(owner), m_installed(std::move(installed)) {}
    PhotoEditorToolMenu* create(EActiveMenu menu) override {
      if (!m_installed) {
        note(std::to_string(static_cast<int>(menu)) + " none");
        return new SimpleUIMenu();
      }
      const bool program = dynamic_cast<MendoraMenuFactory*>(m_installed.get()) != nullptr;
      PhotoEditorToolMenu* bridge = m_installed->create(menu);
      const bool plain = dynamic_cast<SimpleUIMenu*>(bridge) != nullptr;
      note(std::to_string(static_cast<int>(menu)) + (program ? " program" : " other") + (plain ? " plain" : " own"));
      return bridge;
    }

   private:
    void note(std::string made) {
      std::lock_guard<std::mutex> lock(m_owner.m_mutex);
      m_owner.m_made.push_back(std::move(made));
    }

    MenuFactoryInstallRecorder& m_owner;
    std::unique_ptr<IMenuFactory> m_installed;
  };

  MenuFactoryManager::Maker m_installed;
  std::mutex m_mutex;
  std::vector<std::string> m_made;
};

TEST_F(MendoraAppTest, TheStartScreensToolGetsItsBridgeFromTheProgramsFactory) {
  MenuFactoryInstallRecorder recorder;
  launchAndStart();
  ASSERT_EQ(activeEngineMenu(), RetouchViewController::KMenuStartScreen);
  EXPECT_EQ(recorder.made(), std::vector<std::string>{"2 program plain"});
}

}  // namespace
}  // namespace application_test
