// What the animated hints' demonstrations share: their chained animations, their image views and
// the fade that ends them.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace hint_animation {

// Steps without a named curve start from what is shown.
constexpr unsigned KFromCurrentState = ui::kAnimationOptionBeginFromCurrentState;
// The container fades this long at the end of every demonstration.
constexpr double KContainerFadeDuration = 0.6;

// One step of a demonstration; then runs only while the demonstration still lives (a tap on the
// container may have removed it).
void animate(ui::View& demonstration, double duration, double delay, unsigned options, const std::function<void()>& changes,
             std::function<void()> then = {});
// The bundle image in a view of the frame's size (the image's own size when the frame is empty),
// added to the stage.
ui::ImageView& addImage(ui::View& stage, const std::string& name, ui::Rect frame, double alpha = 1);
// The clear stage of that size centred in the demonstration, staying centred when it is resized.
ui::View& addStage(ui::View& demonstration, const ui::Rect& frame);
// The hand, added last, on top, with its top-left corner at the point.
ui::ImageView& addHand(ui::View& stage, const ui::Point& at);
// The frame of the view at the same origin with its size scaled.
ui::Rect scaledAtOrigin(const ui::Rect& frame, double factor);
// Fades the demonstration's container out and then takes it off its superview.
void fadeAndRemoveContainer(ui::View& demonstration);

}  // namespace hint_animation
