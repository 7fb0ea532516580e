// Editing tools for editor tests: every operation does nothing and is recorded, and a factory hook that makes them.
#pragma once

#include "OpenGL/PhotoEditor/HistoryProvider.h"
#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mendora_test {

// A tool that records each call as "<label> <operation> <arguments>" in one log shared by all
// recording tools of the process, so tests see the order across tools. Only the operations the
// editor calls are recorded; the others do nothing. Actions answer from `actionAnswers`, else
// no value.
class RecordingTool : public PhotoEditorTool {
 public:
  explicit RecordingTool(std::string label = "restored");
  ~RecordingTool() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The label under "label", so that a restored tool can be told apart.
  void serialize(SessionStorage* storage) override;

  const std::string& label() const { return m_label; }
  // The shared log; taking it empties it.
  static std::vector<std::string> takeCalls();
  static void clearCalls();

  std::map<int, double> actionAnswers;
  // Runs after each recorded call of this tool, with the call's line.
  std::function<void(const std::string& call)> onRecord;
  bool temporaryChanges = false;
  bool wantsRedraw = false;
  bool animating = false;
  int attachCount = 0;

  void restoreEditorState() override {}
  bool canUseTool(PhotoEditorHost*) override { return true; }
  bool onAttachToPhotoEditor(PhotoEditorHost* host) override;
  void onDetachFromPhotoEditor(bool keepChanges) override;
  bool canSwitchLayer() override { return true; }
  bool hasChanges() override { return false; }
  void releaseTempResources() override;
  void releaseGLResources() override;
  void recreateGLResources() override;
  void onLayerRemoved(int index) override;
  void onLayerSelectionChanged() override;
  void onEditorDestroy() override {}
  void onLayersChanged() override;
  void onChangeDeviceOrientation(InterfaceOrientation orientation) override;
  void onOriginalImageSwitching(bool show, bool fromComparison) override;
  void onOriginalImageSwitched(bool shown, bool fromComparison) override;
  bool isAnimationInAction() override;
  bool needsRedraw() override;
  void redraw(GLDisplay* display) override;
  void performScheduledGLActions() override;
  bool onTouch(GLDisplay* display, int x, int y, EGLTouchType type, int touchId, double time) override;
  void onUndo(bool save) override;
  void onRedo(bool save) override;
  PhotoEditorToolState* createToolState() override { return nullptr; }
  void setToolState(PhotoEditorToolState*) override {}
  bool isToolStateEqual(PhotoEditorToolState*) override { return true; }
  int getGlobalHistoryIndex() override { return -1; }
  void setGlobalHistoryIndex(int) override {}
  double doAction(PhotoEditorAction::Action code, double x, double y) override;
  bool hasTemporaryChanges() override { return temporaryChanges; }
  void applyChanges(const std::string& name, double x, double y) override;
  void updateToolControls() override;
  void cleanHistory() override;
  void saveStateToSession() override;
  void doStatistic(EStatisticAction, const std::string&, const AditionalStatParamMap*) override {}
  void initStatistic() override {}
  void startStatistic() override {}
  void finishStatistic() override {}
  void drawTool(bool) override {}
  void drawBackground() override {}
  void drawBackground(vect2<float>, vect2<float>) override {}
  void drawOriginal() override {}
  void drawHint(GLDisplay*) override {}
  void drawImageFrame() override {}
  void drawImageFrame(const vect2<float>&, const vect2<float>&) override {}
  void drawImageFrame(const vect2<float>&, const vect2<float>&, float, float, float, float) override {}
  bool hasScrollBar() override { return false; }
  bool needsRedrawScrollbars() override { return false; }
  void enableImageScissorTest() override {}
  void disableImageScissorTest() override {}
  void hideAllControls() override {}
  void showAllControls() override {}
  void showExifInfo() override {}
  void updateImageCenterShift() override {}
  void syncImageCenterWithShift() override {}
  void setAuxiliaryFlag(bool) override {}
  int getPositionType(const vect2<float>&) override { return 0; }
  void restoreOriginal() override {}
  void onStartDrawing() override {}
  void onFinishDrawing() override {}
  unsigned getZoomedSize() override { return 0; }
  unsigned getEffectiveBrushSize() const override { return 0; }
  unsigned getEffectiveTapSize() override { return 0; }
  void startFadeAnimation() override {}
  bool isFadeAnimationInProgress() override { return false; }
  float getFadeProgress() override { return 1; }
  void clearRedrawTimeout() override {}
  double doToolAction(PhotoEditorAction::Action, double, double) override { return PhotoEditorAction::KNoValue; }
  int getDisplayScale() const override { return 1; }
  bool isHintRequired() override { return false; }
  void setNeedsRedraw() override {}
  bool isImageFrameVisible() override { return true; }
  void addChangedLayerActions(double, double) override {}
  void updateUndoRedoControls() override {}
  void startAddChangedLayerActions(double, double) override {}
  void addChangedLayerActionsInBackground(double, double) override {}
  void finishAddChangedLayerActions() override {}
  void onTouchStart(int) override {}
  void onTouchMove(int) override {}
  void onTouchFinish(int) override {}
  void onTouchSingle() override {}
  void onTouchDouble() override {}
  void onTouchLong() override {}
  bool isUndoPossible() const override { return false; }
  bool isRedoPossible() const override { return false; }
  void saveNoSelectionState() override {}
  void loadLastNoSelectionState() override {}
  bool checkMemoryForImage() override { return true; }
  bool isMemoryEnoughForImage() override { return true; }
  void reportProgress(double) override {}

 protected:
  void record(const std::string& call) const;

 private:
  std::string m_label;
};

// A recording tool that is also the image history: a list of named items, the current index and
// whether reading an item succeeds.
class RecordingHistoryTool : public RecordingTool, public HistoryProvider {
 public:
  using RecordingTool::RecordingTool;

  std::vector<std::string> items;
  // Each item's thumbnail width and height (1 x 1 for items beyond the list); a side of 0 gives
  // no pixels.
  std::vector<std::pair<int, int>> thumbnailSizes;
  int currentIndex = 0;
  bool itemDataAvailable = true;

  int getNumHistoryItems() const override { return static_cast<int>(items.size()); }
  bool getHistoryItemData(int index, std::string& name, unsigned char*& pixels, int& width,
                          int& height) const override;
  int getCurrentHistoryItemIndex() const override { return currentIndex; }
  void revertToHistoryItem(int index) override;
};

// Makes recording tools labelled "menu<n>" for the menus it is given (history tools for menus 0
// and 1 when asked to), keeps the last tool made per menu while it lives, and installs itself for
// its lifetime.
class RecordingToolFactory : public PhotoEditorToolFactory {
 public:
  explicit RecordingToolFactory(std::set<int> menus, bool desktopHasHistory = false);
  ~RecordingToolFactory() override;
  RecordingToolFactory(const RecordingToolFactory&) = delete;
  RecordingToolFactory& operator=(const RecordingToolFactory&) = delete;

  bool hasTool(EActiveMenu menu) const override { return m_menus.count(menu) != 0; }
  PhotoEditorTool* createTool(EActiveMenu menu) override;

  int created = 0;
  std::map<int, RecordingTool*> lastMade;

 private:
  std::set<int> m_menus;
  bool m_desktop_has_history;
  PhotoEditorToolFactory* m_previous;
};

}  // namespace mendora_test
