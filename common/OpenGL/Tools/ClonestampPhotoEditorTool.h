// The clone stamp of menu 4: copies the picture around a source point onto the painted stroke.
#pragma once

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/Tools/OriginalLayerView.h"
#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"
#include "OpenGL/Tools/PhotoEditorToolWithState.h"
#include "algotest/algotest/LazyProgram.h"

#include <GLES2/gl2.h>
#include <memory>
#include <optional>

class ICloneStampCursor;
class PhotoEditorLayerArray;

// Two edit tools share it: the clone stamp (66) paints the picture around the source, which
// moves with the finger (mirrored per axis on request), and the eraser (65) paints back the
// picture as it was at attach or at the last apply (the revert layer). Clone modes: 0 dabs
// straight into the image, 1 lighten and 2 darken through mode shaders, 3 (the default) strokes
// into a clone layer merged into the image when the finger lifts. Every stroke is applied as
// "Clone Stamp" when the finger lifts. All pixel work runs on the GPU through the editor's draw
// buffer, on the thread that owns the GL context.
class ClonestampPhotoEditorTool : public TPhotoEditorToolWithState<TClonestampState>,
                                  public PhotoEditorToolMenuInterface {
 public:
  ClonestampPhotoEditorTool();
  ~ClonestampPhotoEditorTool() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // "CloneMirrorX", "CloneMirrorY", "CloneFeather", "CloneFlow", "RevertLayer",
  // "isCloneTextureMode" (always written as false), "state", then the base's keys under "parent".
  void serialize(SessionStorage* storage) override;

  bool canUseTool(PhotoEditorHost* host) override;
  bool onAttachToPhotoEditor(PhotoEditorHost* host) override;
  void onDetachFromPhotoEditor(bool keepChanges) override;
  void releaseTempResources() override;
  void recreateGLResources() override;
  void onUndo(bool save) override;
  void onRedo(bool save) override;
  void onOriginalImageSwitched(bool shown, bool second) override;
  void drawTool(bool flag) override;
  void drawOriginal() override;
  void onTouchStart(int touchId) override;
  void onTouchMove(int touchId) override;
  void onTouchFinish(int touchId) override;
  void onTouchSingle() override;
  unsigned getEffectiveBrushSize() const override;
  bool isHintRequired() override;
  double doToolAction(PhotoEditorAction::Action code, double x, double y) override;
  void applyChanges(const std::string& name, double x, double y) override;
  void updateToolControls() override;
  void initStatistic() override;
  bool hasTemporaryChanges() override { return m_state.apply_visible; }

  void setEditTool(int tool, unsigned size);
  // Refines the source when a stroke starts: the place within a x a around the source whose
  // patch best matches the one at the destination, closeness to the source breaking near-ties.
  void adjustCloneSourcePosition(const vect2<int>& destination, int a, vect2<int>& source);
  // Paints the movement from (x0, y0) to (x1, y1) with the source image seen from (sourceX,
  // sourceY) at (x1, y1), in segments that fit the draw buffer.
  void cloneStamp(int x1, int y1, int x0, int y0, ImageSplit* sourceImage, int sourceX, int sourceY, int size);
  void calculateSmoothTexture(double feather, double flow);

  int cloneMode() const { return m_clone_mode; }
  const TClonestampState& state() const { return m_state; }
  ICloneStampCursor* cursor() const { return m_cursor; }

 private:
  // The side of the source view and layer copy textures the strokes draw through.
  static constexpr int KWorkingTextureSide = 1024;

  void cloneStampSegment(vect2<int> end, vect2<int> start, ImageSplit* sourceImage, vect2<int> source, int r);
  void drawDabs(vect2<int> end, vect2<int> start, ImageSplit* sourceImage, vect2<int> source, int r);
  void drawNormalDab(vect2<int> centre, vect2<int> source, ImageSplit* sourceImage, int r);
  void drawModeDab(vect2<int> centre, vect2<int> source, ImageSplit* sourceImage, int r);
  // Copies the image's 2r square around centre into a mode texture; false (logged) when its
  // framebuffer cannot be drawn into.
  bool fillModeTexture(int which, vect2<int> centre, ImageSplit* sourceImage, int r);
  void ensureModeTextures(int side);
  void deleteModeTextures();
  void drawLayerStroke(vect2<int> end, vect2<int> start, ImageSplit* sourceImage, vect2<int> source, int r);
  void makeClonestampPencil(int size, vect2<float> from, vect2<float> to, float r, GLuint texture1, GLuint texture2,
                            GLuint brush);
  void renderAndDestroyLayer();
  void reinitTool();
  void resetSourceToWorkAreaCentre();
  vect2<int> clamped(vect2<int> point) const;
  vect2<int> clamped(vect2<float> point) const;
  void updateCursor();
  bool isNearSource(vect2<float> layerPoint) const;
  void finishStroke();
  void becomeGesture();

  GLuint m_source_view_texture = 0;
  GLuint m_layer_copy_texture = 0;
  std::unique_ptr<algotest::LazyProgram> m_stroke_program;
  bool m_moved = false;
  bool m_pan_only = false;
  // The source as it was before the touch's first finger took it.
  struct SourceChoice {
    bool selected;
    bool destinationSelected;
    vect2<int> source;
  };
  std::optional<SourceChoice> m_source_before_grab;
  double m_last_clone_selection_time = 0;
  GLuint m_mode_framebuffers[2] = {0, 0};
  GLuint m_mode_textures[2] = {0, 0};
  int m_mode_texture_side = 0;
  uint32_t m_clone_mode = 3;
  ImageSplit m_clone_layer;
  OriginalLayerView m_original_view;
  ImageSplit m_revert_layer;
  unsigned m_brush_texture = 0;
  ICloneStampCursor* m_cursor = nullptr;
  int m_mirror_x = 1;
  int m_mirror_y = 1;
  double m_feather = 1;
  double m_flow = 1;
  bool m_cursor_visible = true;

  friend class ClonestampToolTestApi;
};
