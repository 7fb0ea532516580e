// Editing tools for editor tests: every operation does nothing and is recorded, and a factory hook that makes them.
#include "tests/support/RecordingTool.h"

#include "Sessions/SerializeValue.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace mendora_test {
namespace {

// Guards the shared log, the set of live factories and every factory's lastMade map; it is not
// recursive, so nothing holding it may call record().
std::mutex g_mutex;
std::vector<std::string> g_calls;
// The factories alive, so that a destroyed tool leaves none of them pointing at it.
std::set<RecordingToolFactory*> g_factories;

// Joins label, operation and each argument with spaces; bools print as 1 and 0, so
// onDetachFromPhotoEditor(true) on "menu3" logs "menu3 onDetachFromPhotoEditor 1".
template <typename... Args>
std::string line(const std::string& label, const char* operation, Args... args) {
  std::ostringstream out;
  out << label << ' ' << operation;
  ((out << ' ' << args), ...);
  return out.str();
}

}  // namespace

RecordingTool::RecordingTool(std::string label) : m_label(std::move(label)) {}

RecordingTool::~RecordingTool() {
  // Recorded before the lock is taken, because record() locks g_mutex itself.
  record(line(m_label, "destroyed"));
  std::lock_guard<std::mutex> lock(g_mutex);
  // Drops this tool from every live factory's lastMade, so a test never reads a pointer to a
  // destroyed tool.
  for (RecordingToolFactory* factory : g_factories) std::erase_if(factory->lastMade, [this](const auto& made) { return made.second == this; });
}

const std::string& RecordingTool::staticTypeName() {
  static const std::string name = "RecordingTool";
  return name;
}

void RecordingTool::serialize(SessionStorage* storage) { serializeValue(storage, "label", m_label); }

std::vector<std::string> RecordingTool::takeCalls() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Swaps in an empty log under the lock, so calls recorded while a test reads are kept for the
  // next take.
  return std::exchange(g_calls, {});
}

void RecordingTool::clearCalls() { takeCalls(); }

void RecordingTool::record(const std::string& call) const {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back(call);
  }
  // The hook runs outside the lock, so it may call takeCalls() without deadlock.
  if (onRecord) onRecord(call);
}

bool RecordingTool::onAttachToPhotoEditor(PhotoEditorHost*) {
  ++attachCount;
  record(line(m_label, "onAttachToPhotoEditor"));
  return true;
}

void RecordingTool::onDetachFromPhotoEditor(bool keepChanges) {
  record(line(m_label, "onDetachFromPhotoEditor", keepChanges));
}

void RecordingTool::releaseTempResources() { record(line(m_label, "releaseTempResources")); }
void RecordingTool::releaseGLResources() { record(line(m_label, "releaseGLResources")); }
void RecordingTool::recreateGLResources() { record(line(m_label, "recreateGLResources")); }
void RecordingTool::onLayerRemoved(int index) { record(line(m_label, "onLayerRemoved", index)); }
void RecordingTool::onLayerSelectionChanged() { record(line(m_label, "onLayerSelectionChanged")); }
void RecordingTool::onLayersChanged() { record(line(m_label, "onLayersChanged")); }

void RecordingTool::onChangeDeviceOrientation(InterfaceOrientation orientation) {
  record(line(m_label, "onChangeDeviceOrientation", static_cast<int>(orientation)));
}

void RecordingTool::onOriginalImageSwitching(bool show, bool fromComparison) {
  record(line(m_label, "onOriginalImageSwitching", show, fromComparison));
}

void RecordingTool::onOriginalImageSwitched(bool shown, bool fromComparison) {
  record(line(m_label, "onOriginalImageSwitched", shown, fromComparison));
}

bool RecordingTool::isAnimationInAction() {
  record(line(m_label, "isAnimationInAction"));
  return animating;
}

bool RecordingTool::needsRedraw() {
  record(line(m_label, "needsRedraw"));
  return wantsRedraw;
}

void RecordingTool::redraw(GLDisplay*) { record(line(m_label, "redraw")); }
void RecordingTool::performScheduledGLActions() { record(line(m_label, "performScheduledGLActions")); }

bool RecordingTool::onTouch(GLDisplay*, int x, int y, EGLTouchType type, int touchId, double time) {
  record(line(m_label, "onTouch", x, y, static_cast<int>(type), touchId, time));
  return true;
}

void RecordingTool::onUndo(bool save) { record(line(m_label, "onUndo", save)); }
void RecordingTool::onRedo(bool save) { record(line(m_label, "onRedo", save)); }

double RecordingTool::doAction(PhotoEditorAction::Action code, double x, double y) {
  record(line(m_label, "doAction", code, x, y));
  // The action code is the map key; codes without an answer give KNoValue.
  const auto answer = actionAnswers.find(code);
  return answer != actionAnswers.end() ? answer->second : PhotoEditorAction::KNoValue;
}

void RecordingTool::applyChanges(const std::string& name, double x, double y) {
  record(line(m_label, "applyChanges", name, x, y));
}

void RecordingTool::updateToolControls() { record(line(m_label, "updateToolControls")); }
void RecordingTool::cleanHistory() { record(line(m_label, "cleanHistory")); }
void RecordingTool::saveStateToSession() { record(line(m_label, "saveStateToSession")); }

bool RecordingHistoryTool::getHistoryItemData(int index, std::string& name, unsigned char*& pixels, int& width,
                                              int& height) const {
  // Fails without touching the outputs when reads are switched off or the index is outside items.
  if (!itemDataAvailable || index < 0 || index >= getNumHistoryItems()) return false;
  name = items[index];
  // The index is already known to be within items; the buffer below is width x height x 4 zeroed
  // bytes, multiplied in size_t.
  const size_t item = static_cast<size_t>(index);
  width = item < thumbnailSizes.size() ? thumbnailSizes[item].first : 1;
  height = item < thumbnailSizes.size() ? thumbnailSizes[item].second : 1;
  // Allocated as the undo store's loader does.
  pixels = width > 0 && height > 0
               ? static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4))
               : nullptr;
  // Sides of 0 or below, or a failed calloc, leave no pixels and report 0 x 0 yet still succeed: a
  // size of {4, 0} gives nullptr, width 0, height 0 and true.
  if (pixels == nullptr) width = height = 0;
  return true;
}

void RecordingHistoryTool::revertToHistoryItem(int index) {
  record(line(label(), "revertToHistoryItem", index));
  currentIndex = index;
}

// Installs itself as it is made and keeps the factory it replaced; the destructor puts that one
// back, so factories alive at once must end in reverse order of their making.
RecordingToolFactory::RecordingToolFactory(std::set<int> menus, bool desktopHasHistory)
    : m_menus(std::move(menus)), m_desktop_has_history(desktopHasHistory),
      m_previous(installPhotoEditorToolFactory(this)) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Registered so that destroyed tools can clear themselves from lastMade.
  g_factories.insert(this);
}

RecordingToolFactory::~RecordingToolFactory() {
  // Restored before leaving the registry; tools made by this factory may outlive it and are no
  // longer tracked once it is gone.
  installPhotoEditorToolFactory(m_previous);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_factories.erase(this);
}

PhotoEditorTool* RecordingToolFactory::createTool(EActiveMenu menu) {
  const std::string label = "menu" + std::to_string(static_cast<int>(menu));
  RecordingTool* tool = nullptr;
  // History tools come only for those two menus and only when asked; the menu set is not consulted
  // here, so a menu that hasTool rejects still gets a tool.
  if (m_desktop_has_history && (menu == KMenuIdle || menu == KMenuDesktop))
    tool = new RecordingHistoryTool(label);
  else
    tool = new RecordingTool(label);
  ++created;
  std::lock_guard<std::mutex> lock(g_mutex);
  // The caller owns the new tool; lastMade keeps a borrowed pointer, replaced when the same menu
  // makes another and cleared when the tool is destroyed.
  lastMade[menu] = tool;
  return tool;
}

}  // namespace mendora_test
