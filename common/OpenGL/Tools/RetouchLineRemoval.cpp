// The removal tool's line tools: a wire found on a scaled copy, or the drawn path, becomes a band-shaped mark.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "OpenGL/PhotoEditor/TextureRenderer.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/Timer.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace retouch_codes;

namespace {

// The scaled copy's side limit is divided by the integer wire thickness, so a thicker wire gets a
// smaller copy.
constexpr int KScaledCopyLargestSide = 2048;
constexpr int KTapSearchMaxFingerRadius = 40;
// The band is this much wider than the wire, plus a fixed border.
constexpr float KBandWidthFactor = 1.2f;
// With KBandWidthFactor, a wire 5 units wide gives a band of 5 * 1.2 + 3 = 9 units before scaling.
constexpr float KBandBorder = 3;
// The path-mask tool marks the drawn path with this fixed width, at scale 1.
constexpr float KPathMaskWidth = 3;

// Gives the unit normal, turned a quarter turn: d = (3, 4) has length 5 and gives (-0.8, 0.6).
vect2<float> perpendicular(vect2<float> d) {
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  return {-d.y / length, d.x / length};
}

// Each point is multiplied by scale and truncated toward zero, so 2.7 becomes 2 and -1.5 becomes
// -1.
std::vector<vect2<int>> scaledTruncated(const std::vector<vect2<float>>& points, float scale) {
  std::vector<vect2<int>> out;
  out.reserve(points.size());
  for (const vect2<float>& p : points) out.push_back({static_cast<int>(p.x * scale), static_cast<int>(p.y * scale)});
  return out;
}

// The process-wide GL lock with the render loop only trying it, so that it skips frames meanwhile.
class TryLockingRenderLoop {
 public:
  // m_lock, a member, is constructed before this body runs, and both are released when the object
  // leaves its scope.
  TryLockingRenderLoop() { SynchronizeGlViewObj::getSynchronizeGlViewObj()->smartLockUsingTryLock(); }

 private:
  const GLViewLockScope m_lock;
};

}  // namespace

// Emits two vertices per kept point, one on each side of the line at half the width along the
// point's normal. The vertices are scaled and truncated. Points (0,0) and (10,0) with width 4 and
// scale 1 give (0,2), (0,-2), (10,2), (10,-2): four vertices, so two triangles.
void RetouchPhotoEditorTool::convertWirePointsToTriangleStrip(const std::vector<vect2<float>>& points, float width,
                                                              float scale, std::vector<vect2<int>>& strip) {
  strip.clear();
  // Fewer than two points, or a zero-length first segment, leaves the strip empty.
  if (points.size() < 2) return;
  vect2<float> incoming{points[1].x - points[0].x, points[1].y - points[0].y};
  if (incoming.x == 0 && incoming.y == 0) return;
  for (size_t i = 0; i < points.size(); ++i) {
    const vect2<float> p = points[i];
    const bool last = i + 1 == points.size();
    // Of two equal consecutive points only the later one is kept, so no segment of zero length
    // reaches perpendicular().
    if (!last && points[i + 1].x == p.x && points[i + 1].y == p.y) continue;
    // The last point has no next segment and reuses the incoming direction.
    const vect2<float> outgoing = last ? incoming : vect2<float>{points[i + 1].x - p.x, points[i + 1].y - p.y};
    const vect2<float> qa = perpendicular(incoming);
    const vect2<float> qb = perpendicular(outgoing);
    const vect2<float> sum{qa.x + qb.x, qa.y + qb.y};
    const float sumLength = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // The normal bisects the normals of the two segments. Where the path turns back on itself
    // those normals cancel, so the incoming segment's normal is used instead.
    const vect2<float> n = sumLength > 0.001f ? vect2<float>{sum.x / sumLength, sum.y / sumLength} : qa;
    const float half = width / 2;
    strip.push_back({static_cast<int>((p.x + n.x * half) * scale), static_cast<int>((p.y + n.y * half) * scale)});
    strip.push_back({static_cast<int>((p.x - n.x * half) * scale), static_cast<int>((p.y - n.y * half) * scale)});
    incoming = outgoing;
  }
}

// Strip vertices and m_path end up scaled by scale, and so does m_detected_wire_width. The band's
// width is taken before scaling.
void RetouchPhotoEditorTool::convertWireCurveToMask(const std::vector<vect2<float>>& points, float width, float scale) {
  // The points may be m_path itself, which is replaced below.
  const std::vector<vect2<float>> curve = points;
  m_detected_wire_width = width * scale;
  std::vector<vect2<int>> strip;
  convertWirePointsToTriangleStrip(curve, width * KBandWidthFactor + KBandBorder, scale, strip);
  m_path.clear();
  for (const vect2<float>& p : curve) m_path.push_back({p.x * scale, p.y * scale});
  // A strip of fewer than three vertices forms no triangle. m_path is still replaced, but no
  // rectangle or mask changes.
  if (strip.size() < 3) return;
  vect2<int> low = strip.front();
  vect2<int> high = strip.front();
  TextureRenderer::getBoundingBox(strip, low, high);
  const int width1 = m_image->image_width - 1;
  const int height1 = m_image->image_height - 1;
  // Both box corners are clamped into the image before they widen the retouch and selection
  // rectangles, so those never reach outside it.
  for (const vect2<int>& corner : {low, high}) {
    const int x = std::clamp(corner.x, 0, width1);
    const int y = std::clamp(corner.y, 0, height1);
    m_state.extendRetouchRect(x, y);
    m_state.extendSelectionRect(x, y);
  }
  if (m_use_selection_object) {
    // Each window of three consecutive vertices is one triangle, so n vertices give n - 2
    // triangles.
    for (size_t i = 0; i + 2 < strip.size(); ++i) m_selection->addSelectionTriangle(strip[i], strip[i + 1], strip[i + 2]);
  } else {
    const GLViewLockScope lock;
    TextureRenderer::renderSelectionTriangleStrip(m_image, strip, 128);
  }
}

std::vector<unsigned char> RetouchPhotoEditorTool::makeScaledCopy() {
  const int thickness = static_cast<int>(m_wire_thickness);
  // Thickness 4 limits the copy to 512 pixels a side, and 1.9 truncates to 1 and allows 2048. A
  // thickness below 1 passes 0.
  const int maxSide = thickness > 0 ? KScaledCopyLargestSide / thickness : 0;
  algotest::ScaledTexture scaled = algotest::createScaledTexture(m_image, maxSide, GL_LINEAR);
  algotest::Timer::notifyTime("Create scaled texture complete");
  // RGBA, four bytes a pixel. An empty size skips the read.
  std::vector<unsigned char> pixels(static_cast<size_t>(scaled.scaledWidth) * scaled.scaledHeight * 4);
  if (!pixels.empty()) algotest::MyGL::readRGBATexture(scaled.texture, scaled.scaledWidth, scaled.scaledHeight, pixels.data());
  algotest::MyGL::releaseTexture(scaled.texture);
  // The texture has been released by now; later code uses only the sizes and scale kept here.
  m_scaled_texture = scaled;
  algotest::Timer::notifyTime("Read scaled texture complete");
  return pixels;
}

int RetouchPhotoEditorTool::fingerRadius(float scale) {
  // Takes the UI's finger size, divides it by the host's image scale, truncates, halves, then
  // multiplies by the copy's scale and truncates again. With size 60, image scale 2 and copy scale
  // 0.5: 60 / 2 = 30, 30 * 0.5 = 15, 15 * 0.5 = 7.5, which gives 7.
  const int window =
      PhotoEditorAction::intAnswer(m_ui->doUICommand(KUIDeviceMetric, KMetricFingerSize, 0), KDefaultFingerSize);
  return static_cast<int>(static_cast<float>(static_cast<int>(static_cast<float>(window) / m_host->getImageScale())) *
                          0.5f * scale);
}

bool RetouchPhotoEditorTool::finishLineStroke(int tool) {
  // No stroke is finished while the tool is busy.
  if (m_busy) return false;
  if (tool == KEditToolPathMask) {
    if (m_path.size() < 2) return false;
    convertWireCurveToMask(m_path, KPathMaskWidth, 1);
    return true;
  }
  // The other line tools need at least four contour points, then search along m_path.
  if (m_contour.size() < 4) return false;
  createWireSelectionMaskFromPath(m_path);
  return true;
}

void RetouchPhotoEditorTool::createWireSelectionMaskFromPath(const std::vector<vect2<float>>& path) {
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    // m_debug is cleared under m_taps_mutex because other code reads it under the same mutex.
    m_debug.clear();
  }
  algotest::Timer::start("RETOUCH: createWireSelectionMaskFromPath", m_image->image_width * m_image->image_height);
  // The copy is made once and reused by later path searches until m_scaled_copy is emptied.
  if (m_scaled_copy.empty()) {
    const TryLockingRenderLoop lock;
    m_scaled_copy = makeScaledCopy();
  }
  const float scale = m_scaled_texture.scale;
  FindWires::FindWireByPathParameters parameters;
  parameters.setDefaults();
  // The path moves into the copy's pixel coordinates.
  for (const vect2<float>& p : path)
    parameters.user_provided_path.push_back({static_cast<int32_t>(p.x * scale), static_cast<int32_t>(p.y * scale)});
  // Only the continued-line tool asks the search to extend an existing wire.
  parameters.continue_wire = m_active_tool == KEditToolLineContinued;
  parameters.finger_radius = fingerRadius(scale);
  parameters.start_retouch = false;
  algotest::PlainImage<unsigned char> copy(m_scaled_texture.scaledWidth, m_scaled_texture.scaledHeight, 4,
                                           m_scaled_copy.data(), false);
  algotest::ImageIndexer<unsigned char> indexer = copy.getIndexer();
  const std::unique_ptr<FindWires::FindWireByPathAlgorithm> search(FindWires::createFindWireByPathAlgorithm());
  search->processImage(indexer, indexer, parameters);
  algotest::Timer::notifyTime("Find wire complete");
  // d maps the copy's coordinates back to the image. A copy scale of 0.25 gives d = 4.
  const float d = 1 / scale;
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    m_debug.addScaledFrom(parameters.debug, d);
  }
  // The wire's points and width come back in copy pixels and are scaled by d into the mark.
  convertWireCurveToMask(parameters.wire_points, parameters.wire_width, d);
  m_prohibited_points = scaledTruncated(parameters.prohibited_points, d);
  algotest::Timer::finish();
}

void RetouchPhotoEditorTool::createWireSelectionMaskFromTap() {
  // The marks are reset first, so the rectangles grow only around the wire this tap finds.
  resetMarks();
  algotest::Timer::start("RETOUCH: KWireTapRetouchTool", m_image->image_width * m_image->image_height);
  std::vector<unsigned char> pixels;
  {
    const TryLockingRenderLoop lock;
    // Unlike the path search, each tap makes a fresh copy and keeps no cache.
    pixels = makeScaledCopy();
  }
  const float scale = m_scaled_texture.scale;
  FindWires::FindWireByTapParameters parameters;
  parameters.setDefaults();
  // The tap offset is scaled into the copy's pixel coordinates.
  parameters.m_start_point = {static_cast<int32_t>(static_cast<float>(m_tap_offset.x) * scale),
                              static_cast<int32_t>(static_cast<float>(m_tap_offset.y) * scale)};
  // The finger radius is capped at 40 copy pixels.
  parameters.finger_radius = std::min(fingerRadius(scale), KTapSearchMaxFingerRadius);
  parameters.show_debug = false;
  parameters.save_small_image = false;
  parameters.wire_width = 0;
  algotest::PlainImage<unsigned char> copy(m_scaled_texture.scaledWidth, m_scaled_texture.scaledHeight, 4,
                                           pixels.data(), false);
  algotest::ImageIndexer<unsigned char> indexer = copy.getIndexer();
  const std::unique_ptr<FindWires::FindWireByTapAlgorithm> search(FindWires::createFindWireByTapAlgorithm());
  search->processImage(indexer, indexer, parameters);
  const float d = 1 / scale;
  {
    const std::lock_guard<std::mutex> lock(m_taps_mutex);
    // Clearing and refilling m_debug under one lock means a reader never sees it half filled.
    m_debug.clear();
    m_debug.addScaledFrom(parameters.debug, d);
  }
  // The mark is two pixels wider than the wire found.
  convertWireCurveToMask(parameters.wire_points, 2 * scale + parameters.wire_width, d);
  m_prohibited_points = scaledTruncated(parameters.prohibited_points, d);
  algotest::Timer::notifyTime("find wire complete");
  algotest::Timer::finish();
}
