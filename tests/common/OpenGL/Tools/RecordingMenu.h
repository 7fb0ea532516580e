// A menu bridge for tool tests that records its calls and can take touches and actions.
#pragma once

#include "OpenGL/Tools/IMenuFactory.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mendora_test {

// Every call is appended to `log` as one line ("onAttach", "doAction 91", "touchFinish 1").
// Touch kinds in `takenTouches` ("start", "move", "finish", "double", "long") are taken.
class RecordingMenu : public PhotoEditorToolMenuCommon {
 public:
  explicit RecordingMenu(std::vector<std::string>& log) : m_log(log) {}
  ~RecordingMenu() override { m_log.push_back("destroyed"); }

  void handleTouchStart(int id, int, int, bool& handled) override { touch("start", id, handled); }
  void handleTouchMove(int id, int, int, int, int, bool& handled) override { touch("move", id, handled); }
  void handleTouchFinish(int id, int, int, bool& handled) override { touch("finish", id, handled); }
  void handleTouchDouble(int id, int, int, bool& handled) override { touch("double", id, handled); }
  void handleTouchLong(int id, int, int, bool& handled) override { touch("long", id, handled); }
  void onStartScreenAttach() override { m_log.push_back("onStartScreenAttach"); }
  void onAttach() override { m_log.push_back("onAttach"); }
  void onDetach() override { m_log.push_back("onDetach"); }
  void onRecreateGLResources() override { m_log.push_back("onRecreateGLResources"); }
  double doAction(PhotoEditorAction::Action code, double, double) override {
    m_log.push_back("doAction " + std::to_string(code));
    return PhotoEditorAction::KNoValue;
  }
  void createMenu() override { m_log.push_back("createMenu"); }

  std::set<std::string> takenTouches;

 private:
  void touch(const std::string& kind, int id, bool& handled) {
    m_log.push_back("touch" + kind + " " + std::to_string(id));
    handled = takenTouches.count(kind) != 0;
  }

  std::vector<std::string>& m_log;
};

// Installs a factory of recording bridges for its lifetime; the last bridge made is `last`.
class RecordingMenuFactory {
 public:
  RecordingMenuFactory() {
    m_previous = MenuFactoryManager::installMenuFactoryMaker([this] { return std::make_unique<Factory>(*this); });
  }
  ~RecordingMenuFactory() { MenuFactoryManager::installMenuFactoryMaker(m_previous); }

  std::vector<std::string> log;
  RecordingMenu* last = nullptr;
  std::set<std::string> takenTouches;

 private:
  class Factory : public IMenuFactory {
   public:
    explicit Factory(RecordingMenuFactory& owner) : m_owner(owner) {}
    PhotoEditorToolMenu* create(EActiveMenu menu) override {
      m_owner.log.push_back("create " + std::to_string(static_cast<int>(menu)));
      m_owner.last = new RecordingMenu(m_owner.log);
      m_owner.last->takenTouches = m_owner.takenTouches;
      return m_owner.last;
    }

   private:
    RecordingMenuFactory& m_owner;
  };

  MenuFactoryManager::Maker m_previous;
};

}  // namespace mendora_test
