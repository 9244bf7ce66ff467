#include "platform/desktop/PaintProbe.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QToolTip>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <vector>

namespace forms {
namespace {

// CLOCK_MONOTONIC, the clock the benchmark reads when it starts the process.
long long now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QAbstractScrollArea* areaOfViewport(QObject* object, const char* name) {
  auto* widget = qobject_cast<QWidget*>(object);
  auto* area = widget ? qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
  return area && area->viewport() == widget && area->objectName() == QLatin1String(name) ? area : nullptr;
}

bool isModifier(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

// Lines on stderr: "probe ready <ns>", "probe list <x> <y> <width> <height> <row height>
// <count>" (the list's viewport on the screen), and after each preview paint that follows
// input to the list "probe pick <row> <first input ns> <last input ns> <painted ns> <inputs>":
// more than one input when presses came faster than paints. Keys to the entry give, at
// its next paint, "probe entry <first key ns> <last key ns> <painted ns>" and at the
// preview's next paint "probe preview <first key ns> <last key ns> <painted ns>". The
// count label, painted with a new text, gives "probe count <text>"; a tooltip of the list
// "probe tooltip <text>", its lines joined by " | "; the note over a list whose fonts take
// long to read, painted with a new text, "probe reading <text>"; a menu painted with another item
// active than at its last paint, "probe menu <the item's accessible name>".
class Probe : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (watched->objectName() == QLatin1String("List1")) inputs_.push_back(now());
        if (watched->objectName() == QLatin1String("Text1") && !isModifier(static_cast<QKeyEvent*>(event)->key()))
          keys_.push_back(now()), entryPending_ = true;
        break;
      case QEvent::MouseButtonPress:
        if (areaOfViewport(watched, "List1")) inputs_.push_back(now());
        break;
      case QEvent::ToolTip:
        if (areaOfViewport(watched, "List1")) after([] { report("tooltip", QToolTip::text()); });
        break;
      case QEvent::Paint:
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->activeAction() != menuActive_)
          menuActive_ = menu->activeAction(), report("menu", accessibleName(*menu, menuActive_));
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && label->objectName() == QLatin1String("Label3") && label->text() != countShown_)
          countShown_ = label->text(), report("count", countShown_);
        if (auto* note = qobject_cast<QLabel*>(watched);
            note && note->objectName() == QLatin1String("FontsReading") && note->text() != noteShown_)
          noteShown_ = note->text(), report("reading", noteShown_);
        if (auto* list = qobject_cast<QListView*>(areaOfViewport(watched, "List1"));
            list && !ready_ && list->model()->rowCount() > 0)
          ready_ = true, after([list] { reportReady(list); });
        else if (areaOfViewport(watched, "Text2") && !inputs_.empty() && !waiting_)
          waiting_ = true, after([this] { reportPick(); });
        else if (areaOfViewport(watched, "Text2") && !keys_.empty() && !keysWaiting_)
          keysWaiting_ = true, after([this] {
            reportKeys("preview");
            keys_.clear(), keysWaiting_ = false;
          });
        else if (watched->objectName() == QLatin1String("Text1") && entryPending_)
          entryPending_ = false, after([this] { reportKeys("entry"); });
        break;
      default: break;
    }
    return false;
  }

 private:
  // Queued behind the paint in progress, so it runs once the window has been flushed.
  template <typename F>
  void after(F f) {
    QMetaObject::invokeMethod(this, f, Qt::QueuedConnection);
  }

  static void reportReady(QListView* list) {
    const long long painted = now();
    const QPoint origin = list->viewport()->mapToGlobal(QPoint(0, 0));
    std::fprintf(stderr, "probe ready %lld\nprobe list %d %d %d %d %d %d\n", painted, origin.x(), origin.y(),
                 list->viewport()->width(), list->viewport()->height(), list->sizeHintForRow(0),
                 list->model()->rowCount());
    std::fflush(stderr);
  }

  void reportPick() {
    const long long painted = now();
    int row = -1;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* found = top->findChild<QListView*>(QStringLiteral("List1"))) row = found->currentIndex().row();
    std::fprintf(stderr, "probe pick %d %lld %lld %lld %zu\n", row, inputs_.front(), inputs_.back(), painted,
                 inputs_.size());
    std::fflush(stderr);
    inputs_.clear();
    waiting_ = false;
  }

  void reportKeys(const char* what) {
    if (keys_.empty()) return;
    std::fprintf(stderr, "probe %s %lld %lld %lld\n", what, keys_.front(), keys_.back(), now());
    std::fflush(stderr);
  }

  // What a screen reader says of the menu's item: Qt's name for it, mnemonics left out.
  static QString accessibleName(QMenu& menu, QAction* action) {
    QAccessibleInterface* items = action ? QAccessible::queryAccessibleInterface(&menu) : nullptr;
    for (int i = 0; items && i < items->childCount(); ++i)
      if (QAccessibleInterface* item = items->child(i); item && item->object() == action)
        return item->text(QAccessible::Name);
    return QString();
  }

  // "probe <what> <text>", the text on one line.
  static void report(const char* what, QString text) {
    std::fprintf(stderr, "probe %s %s\n", what, qPrintable(text.replace(QLatin1Char('\n'), QLatin1String(" | "))));
    std::fflush(stderr);
  }

  QString countShown_;            // the count label as last painted
  QString noteShown_;             // the note over a list whose fonts take long to read
  QPointer<QAction> menuActive_;  // the active item of the menu painted last
  bool ready_ = false;
  bool waiting_ = false;
  std::vector<long long> inputs_;
  std::vector<long long> keys_;  // to the entry, since the preview last painted
  bool entryPending_ = false, keysWaiting_ = false;
};

}  // namespace

void PaintProbe::InstallIfAsked() {
  if (qEnvironmentVariableIsEmpty("QUILLORY_PAINT_PROBE") || !qApp) return;
  qApp->installEventFilter(new Probe());
}

}  // namespace forms
