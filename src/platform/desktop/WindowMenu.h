#pragma once
// The window menu that a window with the system-menu style bit has: restore, move,
// size, minimise, maximise and close, each enabled as the window's state allows, so
// that the keyboard reaches what the caption buttons do. Move and size then follow the
// arrow keys, as they do from that menu on Windows: Enter keeps, Esc goes back. Ctrl+W
// and Ctrl+Q close the window too, as in the desktop's programs.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace forms {

class WindowMenu : public QObject {
 public:
  enum class Command { Restore, Move, Size, Minimize, Maximize, Close };

  // `available`: whether the window has a system menu now; `anchor`: where the menu
  // opens, in global coordinates (under the caption icon). Alt+Space opens it.
  WindowMenu(QWidget* window, std::function<bool()> available, std::function<QPoint()> anchor);

  // Opens the menu at its anchor; nothing when the window has no system menu.
  void open();
  QMenu* menu() const { return menu_; }
  QAction* action(Command command) const;
  // Adds a command of the window's own, in a group before Close, with the shortcut that
  // runs it elsewhere shown beside it.
  QAction* addCommand(const QString& text, const char* objectName, const QKeySequence& shown,
                      std::function<void()> run);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Keyboard { None, Move, Size };
  void updateEnabled();
  void run(Command command);
  void endKeyboard();

  QWidget* window_;
  QMenu* menu_;
  std::function<bool()> available_;
  std::function<QPoint()> anchor_;
  Keyboard keyboard_ = Keyboard::None;
  QRect before_;                    // the geometry that Esc goes back to
  QAction* commandsEnd_ = nullptr;  // the separator after the window's own commands
};

}  // namespace forms
