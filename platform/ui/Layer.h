// A node of the composited tree: geometry, opacity, look, and contents drawn with cairo or given as a GL texture.
#pragma once

#include "platform/PlatformImage.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace ui {

// What changed about a layer since the compositor last showed it: its own pixels, where it lies
// (position, bounds, clipping), its opacity or visibility, its transform, or its place among its
// siblings. The compositor recomposites the screen area such a layer covered and covers.
enum LayerChange : unsigned {
  kLayerChangeContent = 1 << 0,
  kLayerChangeGeometry = 1 << 1,
  kLayerChangeOpacity = 1 << 2,
  kLayerChangeTransform = 1 << 3,
  kLayerChangeOrder = 1 << 4,
};

// A layer is placed in its superlayer by position (of its anchor point, the centre) and
// transform about that point; bounds give its own coordinate space. Its look (background,
// rounded corners, border, shadow) and contents drawn through a cairo context are rendered
// into a backing image when marked as needing display; the compositor shows the image.
//
// Sublayers are linked, not always owned: a view's layer belongs to the view and is linked under
// its superview's layer; a standalone layer handed over with addSublayer belongs to its
// superlayer. Made and changed on the main thread only (checked in debug builds). Setters mark a
// change only when the value changes.
class Layer {
 public:
  using DrawFunction = std::function<void(cairo_t*, const Rect& bounds)>;

  Layer();
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  const Rect& bounds() const { return m_bounds; }
  void setBounds(const Rect& bounds);
  const Point& position() const { return m_position; }
  void setPosition(const Point& position);
  const AffineTransform& transform() const { return m_transform; }
  void setTransform(const AffineTransform& transform);
  // The bounding box of the transformed bounds in the superlayer's space; setting it keeps the
  // transform and sets position and bounds size (as the untransformed frame).
  Rect frame() const;
  void setFrame(const Rect& frame);
  // From the layer's own space to its superlayer's.
  AffineTransform transformToSuperlayer() const;

  bool isHidden() const { return m_hidden; }
  void setHidden(bool hidden);
  double opacity() const { return m_opacity; }
  void setOpacity(double opacity);
  bool masksToBounds() const { return m_masksToBounds; }
  void setMasksToBounds(bool masks);

  const Color& backgroundColor() const { return m_backgroundColor; }
  // Animatable (LayerProperty::BackgroundColor).
  void setBackgroundColor(const Color& color);
  double cornerRadius() const { return m_cornerRadius; }
  void setCornerRadius(double radius);
  double borderWidth() const { return m_borderWidth; }
  void setBorderWidth(double width);
  const Color& borderColor() const { return m_borderColor; }
  void setBorderColor(const Color& color);
  const Color& shadowColor() const { return m_shadowColor; }
  void setShadowColor(const Color& color);
  double shadowOpacity() const { return m_shadowOpacity; }
  void setShadowOpacity(double opacity);
  const Size& shadowOffset() const { return m_shadowOffset; }
  void setShadowOffset(const Size& offset);
  double shadowRadius() const { return m_shadowRadius; }
  void setShadowRadius(double radius);

  // A translucent backdrop: what lies behind the layer's box on screen is blurred like a Gaussian
  // of half this radius (points) as standard deviation before the layer itself (a dark
  // background colour tints it) is drawn; 0, the default, blurs nothing.
  double backdropBlurRadius() const { return m_backdropBlurRadius; }
  void setBackdropBlurRadius(double radius);

  // Custom contents, drawn in the layer's bounds after the background and before the border.
  void setDrawFunction(DrawFunction draw);
  // A picture that may be the layer's whole look as it is (an image view's image at its size):
  // when the layer has no background, border or shadow and the function answers a picture of
  // exactly the backing image's pixel size, upright, that picture is the backing image itself,
  // shared rather than copied. Null: the draw function draws.
  using PictureFunction = std::function<std::shared_ptr<const platform::PlatformImage>(const Rect& bounds)>;
  void setContentsPicture(PictureFunction picture);
  // Marks the backing image as stale; it is drawn again before the next composition.
  void setNeedsDisplay();
  bool needsDisplay() const { return m_needsDisplay; }

  // Contents from a GL texture of the window context's share group (the OpenGL view's frames),
  // shown over the bounds instead of a backing image; 0 goes back to the backing image. Main thread
  // only, and only a texture no other thread writes or deletes: the compositor samples it with no
  // lock, so its owner changes it or deletes it only after naming another here.
  // flipped: the texture's first row is the bottom one (a framebuffer's). Each call marks the
  // contents changed, even with the same texture: its owner calls it after drawing a new frame
  // into it, and only the layer's own area is composited again.
  void setContentsTexture(unsigned texture, bool flipped);
  unsigned contentsTexture() const { return m_contentsTexture; }
  bool contentsTextureFlipped() const { return m_contentsFlipped; }

  Layer* superlayer() const { return m_superlayer; }
  const std::vector<Layer*>& sublayers() const { return m_sublayers; }
  // Takes ownership of a standalone layer and puts it on top.
  Layer* addSublayer(std::unique_ptr<Layer> layer);
  // Links a layer someone else owns (a view's) at index (clamped to the sublayer count).
  void insertSublayer(Layer* layer, size_t index);
  // Unlinks the layer; hands it back when this superlayer owned it, else null.
  std::unique_ptr<Layer> removeFromSuperlayer();

  // Animations. A new animation of a property, or with the key of a running one, replaces it,
  // and the replaced one ends unfinished; destroying the layer ends its animations unfinished.
  // The model value does not change: once an animation ends the layer shows the model again.
  void addAnimation(LayerAnimation animation);
  // An explicit animation (LayerAnimation::basic or keyframes) under the key; its begin time
  // counts from now. completion (finished: false when removed or replaced first) always runs,
  // on a later pass of the main run loop.
  void addAnimation(const std::string& key, LayerAnimation animation, std::function<void(bool finished)> completion = {});
  void removeAnimation(const std::string& key);
  bool hasAnimation(const std::string& key) const;
  void removeAllAnimations();
  bool hasAnimations() const { return !m_animations.empty(); }
  // Whether an animation has yet to end (held ones that ended do not count).
  bool hasRunningAnimations() const;
  // Ends (finished) the animations whose time is over at now; true while some remain.
  bool endAnimationsOver(double now);

  // What is shown at a time: the model values, or the animated ones while animations run.
  struct Presentation {
    Point position;
    Size boundsSize;
    AffineTransform transform;
    double opacity;
    // From the layer's own space to its superlayer's, with these values.
    AffineTransform transformToSuperlayer(const Point& boundsOrigin) const;
  };
  Presentation presentation(double now) const;
  // The value a running animation of the property shows at the time; none when none runs.
  std::optional<AnimatedValue> animatedValue(LayerProperty property, double now) const;

  // Called by the compositor before it shows the layer at the time: a layer whose contents
  // follow an animated value (the background colour, a shape's stroke end) marks itself as
  // needing display here. Overrides call this one.
  virtual void prepareToComposite(double now);
  // The background colour as last prepared: the animated one while an animation runs.
  const Color& shownBackgroundColor() const { return m_shownBackgroundColor; }

  // Counts the changes of all layers: while it stays the same and no animation runs, the
  // application does not draw the window again and the compositor draws nothing.
  static uint64_t changeCount();
  // The marks (LayerChange bits) set since the compositor last showed the layer; it clears them.
  unsigned changes() const { return m_changes; }
  void clearChanges() { m_changes = 0; }
  // The identifiers of layers destroyed since the last call, whose textures can go.
  static std::vector<uint64_t> takeDestroyedIdentifiers();

  // The backing image: the look and contents at the given pixels per point, with room for the
  // shadow around the bounds. Drawn again only when stale or at another scale.
  struct BackingImage {
    std::shared_ptr<const platform::PlatformImage> picture;  // none when the layer shows nothing itself
    double scale = 0;
    // Where the bounds' origin lies in the image, in points.
    double inset = 0;
    bool empty() const { return !picture; }
    int width() const { return picture ? picture->pixelWidth() : 0; }
    int height() const { return picture ? picture->pixelHeight() : 0; }
  };
  const BackingImage& backingImage(double scale);
  // Whether the layer shows anything itself (sublayers aside): a background, a border, a shadow,
  // custom contents or a texture.
  bool hasOwnContents() const;
  // Whether the layer's own look is only its background colour, corner radius and border: the
  // compositor draws it directly, without a backing image.
  bool isColourOnly() const;
  // Room kept around the bounds in the backing image for the shadow, in points (0 without one).
  double shadowInset() const;
  // Counts the backing images drawn, so that the compositor uploads only changed ones.
  uint64_t backingVersion() const { return m_backingVersion; }
  // Unique for the life of the process, never reused (an address may be reused by a later layer):
  // it keys the compositor's texture cache.
  uint64_t identifier() const { return m_identifier; }

 private:
  void unlink(Layer* sublayer);
  void markChanged(unsigned changes);
  void drawBacking(double scale);
  // The background, custom contents and border, for a bitmap of the backing image's size.
  void drawLook(cairo_t* cr, double scale, double inset) const;

  Rect m_bounds;
  Point m_position;
  AffineTransform m_transform;
  bool m_hidden = false;
  double m_opacity = 1.0;
  bool m_masksToBounds = false;
  Color m_backgroundColor;
  Color m_shownBackgroundColor;
  double m_cornerRadius = 0;
  double m_borderWidth = 0;
  Color m_borderColor = Color::black();
  Color m_shadowColor = Color::black();
  double m_shadowOpacity = 0;
  Size m_shadowOffset{0, -3};
  double m_shadowRadius = 3;
  double m_backdropBlurRadius = 0;
  DrawFunction m_draw;
  PictureFunction m_contentsPicture;
  bool m_needsDisplay = true;
  unsigned m_contentsTexture = 0;
  bool m_contentsFlipped = false;

  Layer* m_superlayer = nullptr;
  std::vector<Layer*> m_sublayers;
  std::vector<std::unique_ptr<Layer>> m_ownedSublayers;

  std::vector<LayerAnimation> m_animations;
  uint64_t m_identifier;
  unsigned m_changes = kLayerChangeContent;
  BackingImage m_backing;
  uint64_t m_backingVersion = 0;
};

}  // namespace ui
