// The tool of menu 3: marks objects with brush, eraser and lasso and removes them with object removal.
#pragma once

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/Tools/OriginalLayerView.h"
#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"
#include "OpenGL/Tools/PhotoEditorToolWithState.h"
#include "OpenGL/Tools/RetouchState.h"
#include "OpenGL/Tools/RetouchTapPoint.h"
#include "algotest/algorithms/retouch/AlgorithmController.h"
#include "algotest/algotest/DebugOutput.h"
#include "algotest/algotest/ImageRect.h"
#include "algotest/algotest/ImsplitRendering.h"
#include "algotest/mathutils/vect.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

class PhotoEditorSelection;
namespace image {
class CImage;
}

// The marked region lives in a PhotoEditorSelection; the tool keeps two bounding rectangles of
// it in its state, records every finished change of the selection as a step of its own undo
// queue (the selection travels in an undo file named by the state), and turns the region into
// removed pixels with a run on a background thread (action 37) whose result the main thread
// writes into the tiles (action 41). The run's thread and the main thread share only the atomic
// busy and terminate flags and the work image, which the run fills before it clears busy.
class RetouchPhotoEditorTool : public TPhotoEditorToolWithState<TRetouchState>,
                               public PhotoEditorToolMenuInterface,
                               public retouch::AlgorithmController {
 public:
  RetouchPhotoEditorTool();
  ~RetouchPhotoEditorTool() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  bool canUseTool(PhotoEditorHost* host) override;
  bool onAttachToPhotoEditor(PhotoEditorHost* host) override;
  void onDetachFromPhotoEditor(bool keepChanges) override;
  void releaseTempResources() override;
  void onOriginalImageSwitched(bool shown, bool second) override;
  void drawOriginal() override;
  bool needsRedraw() override;
  // Also the selection panel, shown a while after a tap.
  bool hasStepDueLater() const override;
  void onUndo(bool save) override;
  void onRedo(bool save) override;
  bool hasTemporaryChanges() override { return m_state.has_changes; }
  void updateToolControls() override;
  void initStatistic() override;
  void drawTool(bool magnifier) override;
  double doToolAction(PhotoEditorAction::Action code, double x, double y) override;
  bool isHintRequired() override;
  void addChangedLayerActions(double from, double to) override;
  void updateUndoRedoControls() override;
  void onTouchStart(int touchId) override;
  void onTouchMove(int touchId) override;
  void onTouchFinish(int touchId) override;
  void onTouchSingle() override;
  void onTouchDouble() override;
  void saveNoSelectionState() override;
  void loadLastNoSelectionState() override;
  void menuDoubleTap() override { onTouchDouble(); }

  void notifyProgress(float progress) override;
  bool shouldTerminate() override { return m_terminate.load(); }

  // A tile layer with the photo's geometry: the tiles drawn into it are merged into the photo when
  // the finger lifts, and released.
  ImageSplit& ownLayer() { return m_own_layer; }

  // Read-only views for the screens and tests.
  const TRetouchState& state() const { return m_state; }
  PhotoEditorLayerArray* originalLayers() const { return m_original_layers.layers(); }
  PhotoEditorSelection& selection() { return *m_selection; }
  unsigned mode() const { return m_mode; }
  bool isBusy() const { return m_busy.load(); }
  size_t waitingTapCount() const { return m_waiting_taps.size(); }
  // Taps committed and not yet faded out.
  size_t tapCount();
  float detectedWireWidth() const { return m_detected_wire_width; }
  // The last scaled copy the wire searches worked on (its texture already released).
  const algotest::ScaledTexture& scaledCopyRecord() const { return m_scaled_texture; }
  // What the last removal run was given and used.
  struct RunSummary {
    int max_downscale = 0;
    int factor = 0;
    std::vector<vect2<float>> guide_points;
  };
  const RunSummary& lastRun() const { return m_last_run; }

  // Two vertices per point, width apart across the polyline, both scaled and truncated; empty for
  // fewer than 2 points or a first segment of zero length.
  static void convertWirePointsToTriangleStrip(const std::vector<vect2<float>>& points, float width, float scale,
                                               std::vector<vect2<int>>& strip);

 private:
  void reinitTool();
  void undoOrRedo(bool redo, bool save);
  // Selection editing.
  void setEditTool(int tool);
  bool hasSelection();
  void renderSelectionBrush(vect2<int> from, vect2<int> to, int radius, unsigned char value);
  void addContourPoint(vect2<float> point);
  void clearSelection();
  void resetMarks();
  void syncSelectionWithState();
  void syncNoSelectionState();
  void startRemoval();
  void sendSelectionPanel(bool shown);
  // Writes the selection to a new undo file; 0 when the store refused it.
  int saveSelectionToUndoFile();

  // Refinement of the selection (action 54) and its write-back on the main thread.
  bool optimizeSelection();
  void finishRefinement();
  algotest::ImageRect refinementRegion() const;

  // The object-removal run and its completion.
  bool processRetouch();
  void onImageProcessingDone();
  void applyPendingChanges();
  void revertAll();
  void cancel();
  // The screen saved before the run fades into the result, or the screens hear at once that it is gone.
  void finishWithCrossFade();
  // The selection algorithms report their progress to the screens while the tool is attached.
  static void installProgressHook();
  static void removeProgressHook();
  // Waits until no run is in progress, first telling it to stop when stopIt; the GL context and
  // the GL lock stay free for the run meanwhile.
  void waitForRun(bool stopIt);
  void setNotBusy();
  algotest::ImageRect removalRegion() const;

  vect2<float> layerPoint(bool previous) const;

  // Taps: waiting from finger-down until confirmed, then removed one after the other by a chain
  // of background steps (action 39, x = 1) and main-thread completions (x = 2).
  static bool isTapTool(int tool);
  void onTapTouchStart();
  void addWaitingTap();
  void commitWaitingTaps();
  void dropWaitingTaps();
  void addTap(const TapPoint& tap);
  void startTapStep();
  void processTapRetouch();
  // The history step of a tap whose removal wrote the photo.
  void recordTapStep();
  // A completion the screen ran for chain number `chain`; dropped unless that chain is this tool's
  // running one.
  void onTapCompletion(double chain);
  void completeTapRetouch();
  // The chain's end on the main thread: stops it, lets the running step finish and completes it
  // here; the completion still queued for it is then dropped.
  void endTapChainNow();
  void endTapChain();
  // Stops a running chain and waits until its step has left its thread, the GL lock and context
  // lent meanwhile; false without a chain.
  bool stopTapStep();
  // The pixels of the square of `margin` around the point read from the tiles' undo files; null
  // when the square misses the image.
  image::CImage* copyImSplitPart(const ImageSplit* image, vect2<int> point, int margin, vect2<int>& offset);
  void updateTapProjection();
  void drawTaps();

  // Line tools: a band around a wire or a drawn path becomes the marked region.
  bool finishLineStroke(int tool);
  void convertWireCurveToMask(const std::vector<vect2<float>>& points, float width, float scale);
  void createWireSelectionMaskFromPath(const std::vector<vect2<float>>& path);
  void createWireSelectionMaskFromTap();
  // The whole image scaled for the wire searches into RGBA pixels; records m_scaled_texture.
  std::vector<unsigned char> makeScaledCopy();
  int fingerRadius(float scale);

  bool m_moved = false;
  bool m_gesture = false;
  bool show_selection_panel = false;
  unsigned m_mode = 1;
  bool m_use_selection_object = true;
  std::unique_ptr<PhotoEditorSelection> m_selection;
  std::unique_ptr<PhotoEditorSelection> m_prev_selection;
  int prev_selection_undo = 0;
  bool m_selection_in_hint = false;
  OriginalLayerView m_original_layers;
  ImageSplit m_own_layer;
  std::vector<unsigned char> m_work_image;
  int m_work_width = 0;
  int m_work_height = 0;
  std::vector<float> m_contour;
  vect2<float> m_touch_start{0, 0};
  std::vector<vect2<int>> m_prohibited_points;
  float m_wire_thickness = 1.0f;
  float m_detected_wire_width = 0;
  std::vector<vect2<float>> m_path;
  std::string m_history_name = "Remove objects";
  std::atomic<bool> m_terminate{false};
  std::atomic<bool> m_busy{false};
  bool m_optimize_done = false;
  bool m_undo_controls_enabled = true;
  // Wakes the waits for the end of a run at once instead of at their next poll.
  std::mutex m_busy_mutex;
  std::condition_variable m_busy_changed;
  int m_retouch_count = 0;
  int m_apply_count = 0;

  std::vector<TapPoint> m_waiting_taps;
  // Guards m_taps and m_debug, which the tap step reads on its thread.
  std::mutex m_taps_mutex;
  std::vector<TapPoint> m_taps;
  algotest::DebugOutput m_debug;
  vect2<int> m_tap_offset{0, 0};
  std::vector<unsigned> m_tap_tiles;
  // Under m_busy_mutex: a chain runs (from its first commit to its last completion), and its
  // process-wide number; a step was handed to a thread and has not ended, and whether the last
  // one wrote the photo; completions not yet run.
  bool m_tap_chain = false;
  int m_tap_chain_id = 0;
  bool m_tap_step_running = false;
  bool m_tap_step_wrote = false;
  int m_tap_completions_owed = 0;
  unsigned m_contour_texture = 0;
  vect2<int> m_contour_texture_size{0, 0};
  algotest::ScaledTexture m_scaled_texture;
  std::vector<unsigned char> m_scaled_copy;
  RunSummary m_last_run;
};
