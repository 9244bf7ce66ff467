// The bare Qt window the benchmark compares Quillory with: a top-level window holding
// an empty QListWidget, reporting its first paint the way Quillory's probe does.

#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

long long now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Prints "probe ready <ns>" once the list's first paint has been flushed.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* viewport) : viewport_(viewport) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(
          this, [] { std::fprintf(stderr, "probe ready %lld\n", now()), std::fflush(stderr); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget* viewport_;
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(519, 359);
  auto* layout = new QVBoxLayout(&window);
  auto* list = new QListWidget(&window);
  layout->addWidget(list);
  FirstPaint probe(list->viewport());
  list->viewport()->installEventFilter(&probe);
  window.show();
  return app.exec();
}
