// Running a size change's accompanying animations and completions.
#include "platform/ui/TransitionCoordinator.h"

#include "platform/ui/View.h"

namespace ui {

TransitionCoordinator::TransitionCoordinator(double duration) : m_duration(duration) {}

bool TransitionCoordinator::animateAlongsideTransition(Block alongside, Block completion) {
  if (alongside) m_alongside.push_back(std::move(alongside));
  if (completion) m_completions.push_back(std::move(completion));
  return true;
}

void TransitionCoordinator::run(const std::function<void()>& change) {
  // The completions outlive this coordinator, which lives only for the window's resize call.
  auto completions = std::make_shared<std::vector<Block>>(std::move(m_completions));
  const double duration = m_duration;
  View::animate(
      duration,
      [&] {
        change();
        for (const Block& alongside : m_alongside) alongside(*this);
      },
      [completions, duration](bool) {
        const TransitionCoordinator finished(duration);
        for (const Block& completion : *completions) completion(finished);
      });
}

}  // namespace ui
