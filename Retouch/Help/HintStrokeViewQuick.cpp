// The line and segment hints' stage, finger and stroke.
#include "Retouch/Help/HintStrokeViewQuick.h"

#include <memory>

#include "Retouch/Help/HintAnimation.h"
#include "platform/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Path.h"

namespace {

constexpr double kHintStrokeDown = 0.2;
constexpr double kHintStrokeDownDelay = 0.2;
constexpr double kHintStrokeDrag = 0.3;
constexpr double kHintStrokeUp = 0.2;
constexpr double kHintStrokePressedScale = 0.7;
const ui::Color kHintStrokeColour = ui::Color::rgb(0, 199, 140, 0.5);

}  // namespace

HintStrokeViewQuick::HintStrokeViewQuick(const ui::Rect& frame, const Gesture& gesture)
    : ui::View(frame), m_gesture(gesture) {
  setBackgroundColor(ui::Color::clear());
}

// The drawLine request holds this, so it is cancelled when a view is destroyed within
// KStrokeDelay. The main run loop is checked first because it may not exist.
HintStrokeViewQuick::~HintStrokeViewQuick() {
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

ui::Point HintStrokeViewQuick::at(const ui::Point& fraction) const {
  // For example, for a 200 by 100 line, (0.5, 0.5) gives (100, 50).
  return {fraction.x * m_lineSize.width, fraction.y * m_lineSize.height};
}

void HintStrokeViewQuick::addStageWithLine() {
  const ui::ImagePtr line = ui::Image::imageNamed("img_hint_line");
  // With no line image, the size is zero, so the stage and every view sized by it are empty.
  m_lineSize = line ? line->size() : ui::Size();
  const ui::Size view = bounds().size;
  m_viewMainBack = &hint_animation::addStage(
      *this, ui::Rect(view.width / 2 - m_lineSize.width / 2, view.height / 2 - m_lineSize.height / 2,
                      m_lineSize.width, m_lineSize.height));
  const ui::Rect whole(0, 0, m_lineSize.width, m_lineSize.height);
  m_imageViewLine = &hint_animation::addImage(*m_viewMainBack, "img_hint_line", whole);
  // The shadow is added after the line, so it lies above it. Both fill the stage.
  m_imageViewLineShadow = &hint_animation::addImage(*m_viewMainBack, "img_hint_line_shadow", whole);
}

void HintStrokeViewQuick::addDrawingViewAndHand() {
  // The drawing view matches the stage in origin and size, so the stroke's points share the
  // stage's coordinates. Derived classes must call addStageWithLine first, since this uses
  // m_viewMainBack and m_lineSize.
  auto drawing = std::make_unique<ui::View>(ui::Rect(0, 0, m_lineSize.width, m_lineSize.height));
  drawing->setBackgroundColor(ui::Color::clear());
  m_viewMainBackLineDraw = m_viewMainBack->addSubview(std::move(drawing));
  // The hand is added after the drawing view, so it stays above the stroke.
  m_imageViewHand = &hint_animation::addHand(*m_viewMainBack, at(m_gesture.rest));
  m_handSize = m_imageViewHand->frame().size;
}

void HintStrokeViewQuick::playStroke(std::function<void()> next) {
  // The stroke starts at 0.2 s and grows for 0.75 s, ending at 0.95 s. The hand presses at 0.2 s
  // and lifts by 0.9 s (0.2 + 0.2 + 0.3 + 0.2).
  platform::RunLoop::main().performAfterDelay({this, "drawLine", {}}, KStrokeDelay, [this] { drawLine(); });
  ui::ImageView& hand = *m_imageViewHand;
  const ui::Size pressed{m_handSize.width * kHintStrokePressedScale, m_handSize.height * kHintStrokePressedScale};
  const ui::Point down = at(m_gesture.down), drag = at(m_gesture.drag), up = at(m_gesture.up);
  // The hand goes to down at 0.7 of its size with ease-in, to drag at that size linearly, then to
  // up at its own size with ease-out. Only then does next run.
  hint_animation::animate(
      *this, kHintStrokeDown, kHintStrokeDownDelay, ui::kAnimationOptionCurveEaseIn,
      [&hand, down, pressed] { hand.setFrame(ui::Rect(down, pressed)); },
      [this, &hand, drag, up, next = std::move(next)] {
        hint_animation::animate(
            *this, kHintStrokeDrag, 0, ui::kAnimationOptionCurveLinear,
            [&hand, drag] { hand.setFrame(ui::Rect(drag, hand.frame().size)); },
            [this, &hand, up, next] {
              hint_animation::animate(*this, kHintStrokeUp, 0, ui::kAnimationOptionCurveEaseOut,
                                      [this, &hand, up] { hand.setFrame(ui::Rect(up, m_handSize)); }, next);
            });
      });
}

void HintStrokeViewQuick::drawLine() {
  ui::Path path;
  // The stroke joins rest to up, not down to drag, so it spans the whole gesture.
  path.moveTo(at(m_gesture.rest));
  path.lineTo(at(m_gesture.up));
  auto stroke = std::make_unique<ui::ShapeLayer>();
  stroke->setFrame(m_viewMainBackLineDraw->bounds());
  stroke->setPath(std::move(path));
  stroke->setStrokeColor(kHintStrokeColour);
  stroke->setFillColor(ui::Color::clear());
  stroke->setLineWidth(KStrokeWidth);
  stroke->setLineCap(ui::LineCap::Round);
  // The layer is owned by the drawing view's layer. The kept pointer lets strokeLayer() expose it.
  m_strokeLayer = static_cast<ui::ShapeLayer*>(m_viewMainBackLineDraw->layer().addSublayer(std::move(stroke)));
  // The stroke grows from the first point to the second and then stays drawn.
  m_strokeLayer->addAnimation("strokeEnd", ui::LayerAnimation::basic(ui::LayerProperty::StrokeEnd, 0.0, 1.0, KStrokeDuration));
}
