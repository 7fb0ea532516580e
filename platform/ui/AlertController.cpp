// Building the alert's box and running a pressed action.
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : m_message(std::move(message)), m_style(style) {
  // The title is kept by ViewController; loadView reads it back through title().
  setTitle(title);
  // The default; ActivitySheet::present switches it to Popover before the view loads.
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(AlertAction action) { m_actions.push_back(std::move(action)); }

void AlertController::loadView() {
  // The cancel action goes last on a sheet.
  std::vector<size_t> order(m_actions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (m_style == AlertControllerStyle::ActionSheet) {
    // The indexes are reordered, not the actions, so each button still presses its own entry in
    // m_actions; Cancel, Mail, Copy shows as Mail, Copy, Cancel, stable partition keeping the
    // others in order. Alerts keep the added order, cancel included.
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return m_actions[i].style != AlertActionStyle::Cancel; });
  }

  const double width = m_style == AlertControllerStyle::Alert ? kAlertWidth : 300;
  auto box = std::make_unique<View>(Rect{0, 0, width, 0});
  box->setBackgroundColor(Color::rgb(248, 248, 248));
  box->layer().setCornerRadius(13);
  box->setClipsToBounds(true);
  // Without a title or a message there is no header: the actions start at the top.
  const bool header = !title().empty() || !m_message.empty();
  double y = header ? 18 : 0;
  auto addLabel = [&](const std::string& text, const Font& font) {
    // An empty title or message adds neither a label nor its 4 points of spacing.
    if (text.empty()) return;
    auto label = std::make_unique<Label>(Rect{16, y, width - 32, 0});
    label->setFont(font);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(text);
    const Size size = label->sizeThatFits({width - 32, 0});
    // The height comes from measuring at the fixed width; a 21-point title moves y from 18 to 43.
    label->setFrame({16, y, width - 32, size.height});
    y += size.height + 4;
    box->addSubview(std::move(label));
  };
  addLabel(title(), Font::boldSystemFont(17));
  addLabel(m_message, Font::systemFont(13));
  // With a 21-point title and a 16-point message the first button starts at 18 + 25 + 20 + 14 =
  // 77.
  if (header) y += 14;

  // Only an alert with exactly two actions puts them side by side; a sheet always stacks.
  const bool sideBySide = m_style == AlertControllerStyle::Alert && m_actions.size() == 2;
  for (size_t position = 0; position < order.size(); ++position) {
    const size_t index = order[position];
    const AlertAction& action = m_actions[index];
    // Side by side at width 270, position 0 starts at x 0 and position 1 at x 135, both on the
    // same y.
    Rect frame = sideBySide ? Rect{position * width / 2, y, width / 2, kButtonHeight} : Rect{0, y, width, kButtonHeight};
    // A hairline along each button's top edge, added after the button so it comes later in the
    // subview order.
    auto separator = std::make_unique<View>(Rect{frame.minX(), frame.minY(), frame.size.width, 0.5});
    separator->setBackgroundColor(Color::rgb(200, 199, 204));
    auto button = std::make_unique<Button>(frame);
    button->setTitle(action.title, kControlStateNormal);
    const Color colour = action.style == AlertActionStyle::Destructive ? Color::rgb(255, 59, 48) : Color::rgb(0, 122, 255);
    button->setTitleColor(colour, kControlStateNormal);
    button->setTitleColor(colour.withAlpha(0.4), kControlStateHighlighted);
    button->titleLabel().setFont(action.style == AlertActionStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
    button->addTarget(nullptr, [this, index](Control&) { pressAction(index); }, kControlEventTouchUpInside);
    box->addSubview(std::move(button));
    box->addSubview(std::move(separator));
    // Stacked buttons advance y each time; a side-by-side pair advances it once, after the second,
    // so y ends as the box height.
    if (!sideBySide || position + 1 == order.size()) y += kButtonHeight;
  }
  box->setFrame({0, 0, width, y});
  if (modalPresentationStyle() == ModalPresentationStyle::Popover) {
    // The popover is the box; a touch outside closes it without running an action.
    setPreferredContentSize({width, y});
    setView(std::move(box));
    return;
  }
  // The box is placed from this backdrop's bounds; the autoresizing masks keep it placed when the
  // backdrop is later resized.
  auto backdrop = std::make_unique<View>(Rect{0, 0, 320, 480});
  backdrop->setBackgroundColor(Color{0, 0, 0, 0.4});
  setView(std::move(backdrop));
  View& area = view();
  const Rect bounds = area.bounds();
  if (m_style == AlertControllerStyle::Alert) {
    box->setCenter({bounds.midX(), bounds.midY()});
    box->setAutoresizingMask(kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin |
                             kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin);
  } else {
    // With a 480-point backdrop and three stacked buttons (y 132) the centre is at 404, leaving
    // the box 10 points above the bottom.
    box->setCenter({bounds.midX(), bounds.maxY() - 10 - y / 2});
    box->setAutoresizingMask(kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin | kAutoresizingFlexibleTopMargin);
  }
  area.addSubview(std::move(box));
}

void AlertController::pressAction(size_t index) {
  // An out-of-range index does nothing.
  if (index >= m_actions.size()) return;
  // The handler outlives the alert, which the dismissal destroys.
  std::function<void()> handler = m_actions[index].handler;
  // The dismissal is not animated, and the handler runs from its completion.
  dismissViewController(false, [handler] {
    if (handler) handler();
  });
}

bool AlertController::performKeyCommand(KeyCommand command) {
  // Other keys, and Dismiss on a popover, go to the base class.
  if (command != KeyCommand::Dismiss || modalPresentationStyle() == ModalPresentationStyle::Popover)
    return ViewController::performKeyCommand(command);
  for (size_t index = 0; index < m_actions.size(); ++index) {
    // The first cancel action found is pressed when there are several.
    if (m_actions[index].style != AlertActionStyle::Cancel) continue;
    pressAction(index);
    return true;
  }
  // A lone button is the only way out of the alert: Escape takes it.
  if (m_actions.size() != 1) return false;
  pressAction(0);
  return true;
}

}  // namespace ui
