// The one base of every editing tool: attach and detach, the frame cycle, history ties, touches and the magnifier.
#pragma once

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/HistoryProvider.h"
#include "OpenGL/PhotoEditor/PhotoEditorTool.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "OpenGL/Tools/StatParam.h"

#include <atomic>
#include <cfloat>
#include <memory>
#include <string>

class GLActionScheduler;
class ImageSplit;
class PhotoEditorImageFrame;
class PhotoEditorLayer;
class PhotoEditorLayerArray;
class PhotoEditorScrollBar;
class PhotoEditorToolBackground;
class PhotoEditorToolMenu;
class PhotoEditorToolMenuInterface;
class TouchHandler;
class PhotoEditorUserInterface;

// The base owns what all tools share: the link to the editor and its user interface, the tool's
// own undo queue and its tie with the editor's image history (three indices: the history item at
// attach, the one the tool last moved to, and the current one or -1 while the tool's own records
// are ahead of it), the menu bridge, background and image frame, the frame cycle with its 0.5 s
// cross-fade, the common action codes, statistics hooks, the session keys, and the touch state
// machine with view navigation and the magnifier. Everything runs on the main thread with the GL
// context current, except the background layer recording of action 177.
class PhotoEditorToolCommon : public PhotoEditorTool, public HistoryProvider {
 public:
  PhotoEditorToolCommon();
  ~PhotoEditorToolCommon() override;
  PhotoEditorToolCommon(const PhotoEditorToolCommon&) = delete;
  PhotoEditorToolCommon& operator=(const PhotoEditorToolCommon&) = delete;

  const std::string& typeName() const override;
  void serialize(SessionStorage* storage) override;

  void restoreEditorState() override;
  bool onAttachToPhotoEditor(PhotoEditorHost* host) override;
  void onDetachFromPhotoEditor(bool keepChanges) override;
  bool canSwitchLayer() override;
  bool hasChanges() override;
  void releaseTempResources() override {}
  void releaseGLResources() override;
  void recreateGLResources() override;
  void onLayerRemoved(int) override {}
  void onLayerSelectionChanged() override;
  void onEditorDestroy() override {}
  void onLayersChanged() override;
  void onChangeDeviceOrientation(InterfaceOrientation) override {}
  void onOriginalImageSwitching(bool, bool) override {}
  void onOriginalImageSwitched(bool shown, bool second) override;
  bool isAnimationInAction() override;
  bool needsRedraw() override;
  // A tap kept until it can no longer begin a double tap.
  bool hasStepDueLater() const override;
  void redraw(GLDisplay* display) override;
  void performScheduledGLActions() override;
  bool onTouch(GLDisplay* display, int x, int y, EGLTouchType type, int touchId, double time) override;
  void onUndo(bool save) override;
  void onRedo(bool save) override;
  PhotoEditorToolState* createToolState() override { return nullptr; }
  void setToolState(PhotoEditorToolState*) override {}
  bool isToolStateEqual(PhotoEditorToolState*) override { return true; }
  int getGlobalHistoryIndex() override { return m_global_history_current_index; }
  void setGlobalHistoryIndex(int index) override;
  double doAction(PhotoEditorAction::Action code, double x, double y) override;
  bool hasTemporaryChanges() override { return false; }
  void applyChanges(const std::string& name, double x, double y) override;
  void updateToolControls() override;
  void cleanHistory() override {}
  void saveStateToSession() override;
  void doStatistic(EStatisticAction action, const std::string& name, const AditionalStatParamMap* params) override;
  void initStatistic() override {}
  void startStatistic() override;
  void finishStatistic() override;
  void drawBackground() override;
  void drawBackground(vect2<float> min, vect2<float> max) override;
  void drawOriginal() override;
  void drawHint(GLDisplay* display) override;
  void drawImageFrame() override {}
  void drawImageFrame(const vect2<float>&, const vect2<float>&) override {}
  void drawImageFrame(const vect2<float>&, const vect2<float>&, float, float, float, float) override {}
  bool hasScrollBar() override { return m_scroll_bar_wanted; }
  bool needsRedrawScrollbars() override { return false; }
  void enableImageScissorTest() override;
  void disableImageScissorTest() override;
  void hideAllControls() override;
  void showAllControls() override;
  void showExifInfo() override;
  void updateImageCenterShift() override;
  void syncImageCenterWithShift() override;
  void setAuxiliaryFlag(bool flag) override { m_auxiliary_flag = flag; }
  int getPositionType(const vect2<float>& screenPoint) override;
  void restoreOriginal() override;
  void onStartDrawing() override;
  void onFinishDrawing() override;

  int getNumHistoryItems() const override;
  bool getHistoryItemData(int index, std::string& text, unsigned char*& pixels, int& width,
                          int& height) const override;
  int getCurrentHistoryItemIndex() const override;
  void revertToHistoryItem(int index) override;

  unsigned getZoomedSize() override;
  unsigned getEffectiveBrushSize() const override;
  unsigned getEffectiveTapSize() override;
  void startFadeAnimation() override { m_fade_requested = true; }
  bool isFadeAnimationInProgress() override { return m_fade_start != 0 || m_fade_requested; }
  float getFadeProgress() override;
  void clearRedrawTimeout() override { m_redraw_until = 0; }
  int getDisplayScale() const override;
  bool isHintRequired() override;
  void setNeedsRedraw() override { m_needs_redraw = true; }
  bool isImageFrameVisible() override { return true; }
  void addChangedLayerActions(double from, double to) override;
  void updateUndoRedoControls() override;
  void startAddChangedLayerActions(double from, double to) override;
  void addChangedLayerActionsInBackground(double from, double to) override;
  void finishAddChangedLayerActions() override;
  void onTouchStart(int touchId) override;
  void onTouchMove(int touchId) override;
  void onTouchFinish(int touchId) override;
  void onTouchSingle() override {}
  void onTouchDouble() override;
  void onTouchLong() override;
  bool isUndoPossible() const override;
  bool isRedoPossible() const override;
  void saveNoSelectionState() override {}
  void loadLastNoSelectionState() override {}
  bool checkMemoryForImage() override;
  bool isMemoryEnoughForImage() override;
  void reportProgress(double progress) override;

  // Stores the flag and tells the tool that a stroke starts or ends; nothing when unchanged.
  void setDrawingInAction(bool drawing);
  // A two-finger pan and zoom whose zoom sticks near multiples of 25 %.
  void moveAndScaleImageWithSticking(vect2<float> shift, vect2<float> center, float ratio);
  // Places the magnifier beside the first finger inside the work area.
  void correctHintPos();
  // Offers an event of a tracked touch to a menu bridge; whether it took it.
  bool objectHandleTouch(TouchHandler* handler, EGLTouchType type, int touchId);

  // The brush size in screen pixels (action 17 of the drawing tools). The first non-zero size is
  // remembered; a later different size becomes the statistics value of the edit tool (brush,
  // eraser, clone stamp). The screens hear the edit tool and the size (code 34).
  void setBrushSize(unsigned size);
  unsigned getFirstBrushSize() const { return m_first_brush_size; }
  int getActiveTool() const { return m_active_tool; }
  const UndoRedoQueue& undoQueue() const { return m_undo_queue; }

 protected:
  // The canvas clock in seconds.
  double now() const;
  // The editor's view counts rows from the top of the display, so the work area's top row has
  // the smaller number: these are its first and last rows whatever the names.
  int workAreaFirstRow() const;
  int workAreaLastRow() const;
  // Logs "Event listener should be set before tool initialization!!!" and aborts without one.
  void takeUserInterface(const char* function);
  // The display's size in pixels.
  vect2<int> displaySize() const;
  bool savedScreenHasSize(vect2<int> size) const;
  // The hint's screenshot for the cross-fade: saved before processing with the display's size,
  // loaded as a texture after only while the display still has that size.
  void saveScreenToUndoFile();
  // The screen drawn again without the tool's controls and saved, for a run to show while it works;
  // nothing is saved when the display's framebuffer cannot take the frame. In a GL work scope.
  void saveRedrawnScreen();
  bool loadOldScreenFromUndoFile();
  // Frees tile textures from the last tile back until needed bytes are available; the answer is
  // the surplus (negative when not enough could be freed).
  long releaseTexturesForMemory(long needed);
  // Replaces the menu bridge with a new one from the program's menu factory.
  void createMenuBridge(EActiveMenu menu, PhotoEditorToolMenuInterface* tool);
  // What attach and session load share after the host is known.
  void attachBridgeAndTakeLayer();
  void takeCurrentLayer();
  void resetTouchState();
  // Every layer with an image under the image transformation, white and linearly filtered.
  void drawLayers(PhotoEditorLayerArray* layers);
  void replaceDecorations();
  void resetHintState();
  void dropSavedScreen();
  // One tracked touch's points: current screen, image, layer, then the previous three.
  struct TouchPoints {
    vect2<float> screen, image, layer, prevScreen, prevImage, prevLayer;
  };
  void setTouchPoints(TouchPoints& points, vect2<float> screen, vect2<float> image, vect2<float> layer, bool keepPrevious);
  bool offer(EGLTouchType type, int touchId);
  void handleTouchBegan(int touchId, double time);
  void handleTouchMoved(int touchId, double time);
  void handleTouchEnded(int touchId, double time);
  void cancelTrackedTouches();
  void followRotation(double x);
  double doCommonAction(PhotoEditorAction::Action code, double x, double y, bool& answered);
  void afterToolUndoRedo();
  // Called on the main thread by the end action of a background job this tool started: a
  // PEDiskSpaceError caught on that job's thread is told to the user once.
  void reportDiskFullIfPending();
  // The same for a PEUndoFileDamagedError: the change was refused, and the user hears it cannot be undone.
  void reportUndoFileDamageIfPending();

  PhotoEditorHost* m_host = nullptr;
  PhotoEditorUserInterface* m_ui = nullptr;
  ImageSplit* m_image = nullptr;
  PhotoEditorLayer* m_layer = nullptr;
  UndoRedoQueue m_undo_queue;
  std::unique_ptr<GLActionScheduler> m_scheduler;
  bool m_was_not_attached_yet = true;
  bool m_keep_image_in_view = true;
  bool m_original_shown = false;
  bool m_original_switch_second = false;
  int m_global_history_initial_index = -1;
  int m_global_history_last_index = -1;
  int m_global_history_current_index = -1;
  bool m_secure_tile_undo_files = true;
  bool m_auxiliary_flag = false;
  bool m_hint_edge_mode = true;
  bool m_use_magnifier = true;
  unsigned m_hint_texture = 0;
  unsigned m_magnifier_texture = 0;
  int m_hint_texture_side = 0;
  bool m_hint_dragged = false;
  bool m_hint_drawn = false;
  float m_hint_offset_x = FLT_MIN;
  float m_hint_offset_y = FLT_MIN;
  float m_hint_radius_squared = 0;
  float m_hint_x = 0;
  float m_hint_y = 0;
  bool m_rotating = false;
  bool m_controls_hidden = false;
  bool m_adding_layer_actions = false;
  bool m_not_in_undo_redo = true;
  bool m_history_changed_in_undo_redo = false;
  bool m_scroll_bar_wanted = false;
  std::unique_ptr<PhotoEditorScrollBar> m_scroll_bar;
  int m_magnifier_width = 0;
  int m_magnifier_height = 0;
  std::unique_ptr<PhotoEditorToolMenu> m_menu;
  std::unique_ptr<PhotoEditorToolBackground> m_background;
  std::unique_ptr<PhotoEditorImageFrame> m_image_frame;
  bool m_needs_redraw = false;
  bool m_can_switch_layer_without_applying_changes = true;
  float m_sticky_zoom_percent = 0;
  float m_sticky_zoom_step = 0;
  int m_active_tool = 16;
  int m_first_touch_id = -1;
  int m_second_touch_id = -1;
  double m_first_touch_start = 0;
  double m_first_touch_end = 0;
  double m_second_touch_start = 0;
  double m_second_touch_end = 0;
  TouchPoints m_first{};
  TouchPoints m_second{};
  vect2<float> m_last_tap_point{0, 0};
  double m_last_tap_end = 0;
  unsigned m_tap_size = 50;
  unsigned m_brush_size = 30;
  unsigned m_first_brush_size = 0;
  bool m_ignore_small_early_moves = true;
  const float* m_back_color = nullptr;
  float m_image_center_shift_x = FLT_MAX;
  float m_image_center_shift_y = FLT_MAX;
  int m_shift_display_scale = 1;
  bool m_animating_to_visible_area = false;
  bool m_drawing_started = false;
  vect2<float> m_pinch_center{0, 0};
  float m_pinch_distance = 0;
  bool m_drawing_in_action = false;
  bool m_tap_candidate = false;
  bool m_touch_default_ran = false;
  bool m_touch_owned_by_menu = false;
  double m_redraw_until = 0;
  bool m_single_tap_delivered = false;
  bool m_long_press_delivered = false;
  bool m_touch_moved = false;
  bool m_memory_checked = false;
  bool m_fade_requested = false;
  double m_fade_start = 0;
  int m_saved_screen_undo_file = 0;
  unsigned m_saved_screen_texture = 0;
  // The display's size when the screen was saved: what the undo file holds and the texture has.
  vect2<int> m_saved_screen_size{0, 0};
  std::string m_stat_name;
  AditionalStatParamMap m_stat_params;
  // Set by a background job that hit a full undo store, taken by the main thread.
  std::atomic<bool> m_disk_full{false};
  // Set by a background job whose change needed a damaged undo file, taken by the main thread.
  std::atomic<bool> m_undo_file_damaged{false};

  friend class PhotoEditorToolCommonTestApi;
};
