/*
 * Builds a QMenu of the six window commands from kEntries and finds each action again by its
 * object name. Alt+Space calls open, which checks available_, and each showing of the menu runs
 * updateEnabled first. Move and Size enter a keyboard mode: run keeps the geometry, filters the
 * window's events and grabs the keyboard, and eventFilter steps the window by kKeyStep per arrow
 * until Enter, Esc, a click or deactivation calls endKeyboard. addCommand puts the window's own
 * commands in a group before Close.
 */
#include "platform/desktop/WindowMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace forms {
namespace {

struct Entry {
  WindowMenu::Command command;
  const char* text;
  const char* objectName;
};

// Windows' own wording, with its access keys.
const Entry kEntries[] = {
    {WindowMenu::Command::Restore, Quillory::Text("还原(&R)"), "restoreAction"},
    {WindowMenu::Command::Move, Quillory::Text("移动(&M)"), "moveAction"},
    {WindowMenu::Command::Size, Quillory::Text("大小(&S)"), "sizeAction"},
    {WindowMenu::Command::Minimize, Quillory::Text("最小化(&N)"), "minimizeAction"},
    {WindowMenu::Command::Maximize, Quillory::Text("最大化(&X)"), "maximizeAction"},
    {WindowMenu::Command::Close, Quillory::Text("关闭(&C)"), "closeAction"},
};

// How far one arrow key moves or sizes the window, in pixels.
constexpr int kKeyStep = 8;

}  // namespace

WindowMenu::WindowMenu(QWidget* window, std::function<bool()> available, std::function<QPoint()> anchor)
    : QObject(window),
      window_(window),
      menu_(new QMenu(window)),
      available_(std::move(available)),
      anchor_(std::move(anchor)) {
  menu_->setObjectName(QStringLiteral("windowMenu"));
  for (const Entry& e : kEntries) {
    QAction* a = menu_->addAction(Translated(e.text));
    a->setObjectName(QLatin1String(e.objectName));
    if (e.command == Command::Close) {
      menu_->insertSeparator(a);
      a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
      a->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu; the window manager owns Alt+F4
    }
    const Command command = e.command;
    connect(a, &QAction::triggered, this, [this, command] { run(command); });
  }
  // Each time the menu opens, its entries are enabled by the window's state at that moment.
  connect(menu_, &QMenu::aboutToShow, this, &WindowMenu::updateEnabled);
  auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, &WindowMenu::open);
  // The keys that close a window in the desktop's programs, whether or not the window has
  // this menu; the design takes neither.
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
    auto* closing = new QShortcut(keys, window);
    closing->setContext(Qt::WindowShortcut);
    connect(closing, &QShortcut::activated, this, [this] { run(Command::Close); });
  }
}

// Finds the action by the object name the constructor gave it, among the menu's direct children;
// nullptr only for a command not in kEntries.
QAction* WindowMenu::action(Command command) const {
  for (std::size_t i = 0; i < std::size(kEntries); ++i)
    if (kEntries[i].command == command)
      return menu_->findChild<QAction*>(QLatin1String(kEntries[i].objectName), Qt::FindDirectChildrenOnly);
  return nullptr;
}

QAction* WindowMenu::addCommand(const QString& text, const char* objectName, const QKeySequence& shown,
                                std::function<void()> run) {
  if (!commandsEnd_) {
    const QList<QAction*> all = menu_->actions();
    // On the first call the actions are [Restore, Move, Size, Minimize, Maximize, separator,
    // Close]; commandsEnd_ becomes that separator and a second one goes before it, so every added
    // command lands between the two separators, after the earlier added ones.
    commandsEnd_ = all.at(all.indexOf(action(Command::Close)) - 1);
    menu_->insertSeparator(commandsEnd_);
  }
  auto* a = new QAction(text, menu_);
  a->setObjectName(QLatin1String(objectName));
  a->setShortcut(shown);
  a->setShortcutContext(Qt::WidgetShortcut);  // shown only: the window's own shortcut runs it
  connect(a, &QAction::triggered, this, std::move(run));
  menu_->insertAction(commandsEnd_, a);
  return a;
}

void WindowMenu::open() {
  if (!available_()) return;
  menu_->popup(anchor_());
}

void WindowMenu::updateEnabled() {
  const bool minimized = window_->isMinimized(), maximized = window_->isMaximized();
  // A maximised window can be restored and minimised but not moved or sized; a minimised one can
  // be restored and maximised.
  const bool normal = !minimized && !maximized;
  action(Command::Restore)->setEnabled(!normal);
  action(Command::Move)->setEnabled(normal);
  action(Command::Size)->setEnabled(normal);
  action(Command::Minimize)->setEnabled(!minimized);
  action(Command::Maximize)->setEnabled(!maximized);
  action(Command::Close)->setEnabled(true);
}

void WindowMenu::run(Command command) {
  switch (command) {
    case Command::Restore: window_->showNormal(); return;
    case Command::Minimize: window_->showMinimized(); return;
    case Command::Maximize: window_->showMaximized(); return;
    case Command::Close: window_->close(); return;
    case Command::Move:
    case Command::Size:
      // Move and Size start a keyboard mode rather than acting at once: the geometry is kept for
      // Esc, the filter installed and the keyboard grabbed, so that every key reaches the window
      // and so passes through eventFilter.
      keyboard_ = command == Command::Move ? Keyboard::Move : Keyboard::Size;
      before_ = window_->geometry();
      window_->installEventFilter(this);
      window_->grabKeyboard();
      return;
  }
}

void WindowMenu::endKeyboard() {
  // Ends the mode, leaving the window where the last key put it.
  keyboard_ = Keyboard::None;
  window_->releaseKeyboard();
  window_->removeEventFilter(this);
}

bool WindowMenu::eventFilter(QObject* watched, QEvent* event) {
  // Outside a keyboard mode every event passes untouched.
  if (watched != window_ || keyboard_ == Keyboard::None) return false;
  // A click or losing activation keeps the geometry reached and lets the event go on.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::WindowDeactivate) {
    endKeyboard();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  QPoint step;
  switch (key) {
    case Qt::Key_Left: step = {-kKeyStep, 0}; break;
    case Qt::Key_Right: step = {kKeyStep, 0}; break;
    case Qt::Key_Up: step = {0, -kKeyStep}; break;
    case Qt::Key_Down: step = {0, kKeyStep}; break;
    // Esc puts back the geometry from before Move or Size, then ends the mode as Enter does.
    case Qt::Key_Escape: window_->setGeometry(before_); [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter: endKeyboard(); return true;
    default: return true;  // nothing else reaches the controls while the window moves
  }
  // Move shifts the window by the step; Size changes width and height with the top-left corner
  // fixed, never below 1 pixel: a width of 5 with Left gives max(1, -3) = 1.
  if (keyboard_ == Keyboard::Move)
    window_->move(window_->pos() + step);
  else
    window_->resize(std::max(1, window_->width() + step.x()), std::max(1, window_->height() + step.y()));
  return true;
}

}  // namespace forms
