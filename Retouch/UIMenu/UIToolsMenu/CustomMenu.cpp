// The base of every menu of the editing screen.
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "platform/ui/View.h"

// A menu made this way has no view, so getView returns null and getMenuFrame returns the zero
// rectangle.
CustomMenu::CustomMenu() = default;

// m_customView is initialised from m_ownedView.get(). This only works because m_ownedView is
// declared before m_customView. Swapping those two fields would leave the plain pointer null.
CustomMenu::CustomMenu(ui::View* rootView, IRootMenu* rootMenu)
    : m_rootView(rootView),
      m_rootMenu(rootMenu),
      m_ownedView(std::make_unique<ui::View>(ui::Rect(0, 0, 1, 1))),
      m_customView(m_ownedView.get()) {
  m_customView->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                                    ui::kAutoresizingFlexibleRightMargin);
}

CustomMenu::~CustomMenu() = default;

void CustomMenu::show() { m_visible = true; }

void CustomMenu::hide() { m_visible = false; }

bool CustomMenu::isVisible() const { return m_visible; }

// After takeView the plain pointer still refers to the handed-over view, so the frame stays
// readable only while the tree holding that view is alive.
ui::Rect CustomMenu::getMenuFrame() const { return m_customView ? m_customView->frame() : ui::Rect(); }

std::unique_ptr<ui::View> CustomMenu::createMenuOnView(ui::View*) { return std::make_unique<ui::View>(ui::Rect()); }

// KNoValue tells the caller that this menu did not handle the action.
double CustomMenu::onAction(unsigned, double, double) { return PhotoEditorAction::KNoValue; }

std::unique_ptr<ui::View> CustomMenu::createWorkViewWithTitle(const std::string&, int) { return nullptr; }

std::unique_ptr<ui::View> CustomMenu::createWorkViewWithTitle(const std::string&) { return nullptr; }
