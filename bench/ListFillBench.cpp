// In-process figures of the font list as the main window fills it at start-up: the
// load sequence's loop over the screen font list, then the list's first show and paint,
// on Qt's offscreen platform with a made-up list of families.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>

#include "main_window/Form1Design.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Screen.h"

namespace {

using forms::Long;
using forms::Screen;

// Names shaped like the whole-process benchmark's fixture families.
class MadeUpFonts : public forms::FontSource {
 public:
  explicit MadeUpFonts(int count) : count_(count) {}
  fonts::PackedTexts Families() override {
    fonts::PackedTexts names;
    names.Reserve(static_cast<std::size_t>(count_));
    char name[32];
    for (int i = 0; i < count_; ++i) {
      std::snprintf(name, sizeof name, "Quill Bench %05d", i);
      names.Append(name);
    }
    return names;
  }

 private:
  int count_;
};

// The main window's design with its list alone, so that the figure is the list's.
forms::FormDesign listOnly() {
  forms::FormDesign design = Form1Design();
  std::erase_if(design.controls, [](const forms::ControlDesign& c) { return c.name != "List1"; });
  design.controls.front().describedBy.clear();  // its label is gone
  return design;
}

// Counts the paints of the list's viewport: the figure holds the first one.
class PaintCount : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void FillListAndShow(benchmark::State& state) {
  Screen::SetFontSource(std::make_shared<MadeUpFonts>(static_cast<int>(state.range(0))));
  (void)Screen::FontCount();  // the list is read once, before the loop; that read is not timed here
  const forms::FormDesign design = listOnly();
  double fillSeconds = 0, showSeconds = 0, heldBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<forms::Form>(design);
    auto& list = form->Controls<forms::ListBox>("List1");
    auto* view = qobject_cast<QAbstractScrollArea*>(list.impl().widget.data());
    PaintCount painted;
    view->viewport()->installEventFilter(&painted);
    const std::size_t heapBefore = mallinfo2().uordblks;
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    Long fontIndex = 0;
    const Long last = Screen::FontCount() - 1;
    for (fontIndex = 0; fontIndex <= last; ++fontIndex) list.AddItem(Screen::Fonts(fontIndex));
    const auto filled = std::chrono::steady_clock::now();
    fillSeconds += std::chrono::duration<double>(filled - start).count();
    form->Show();
    showSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - filled).count();
    QApplication::processEvents();  // lays the list out and paints it

    state.PauseTiming();
    heldBytes += static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
    if (painted.paints == 0 || list.ListCount() != fontIndex)
      state.SkipWithError("the list was not filled and painted");
    view->viewport()->removeEventFilter(&painted);
    form.reset();
    QApplication::processEvents();
    // At start-up the list fills fresh memory, and a fresh page costs a fault, which is
    // most of what a filling costs: the freed pages go back to the system each time.
    malloc_trim(0);
    state.ResumeTiming();
  }
  // The loop; Show (the form's frame and the rows handed to the view); the rest of the
  // time is the list's layout and the first paint.
  state.counters["fill_ms"] = benchmark::Counter(fillSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["show_ms"] = benchmark::Counter(showSeconds * 1000, benchmark::Counter::kAvgIterations);
  // What the heap holds more once the list shows: its entries, the view's layout and what
  // the form's first show allocates.
  state.counters["heap_MiB"] = benchmark::Counter(heldBytes / (1 << 20), benchmark::Counter::kAvgIterations);
  Screen::SetFontSource(nullptr);
}
BENCHMARK(FillListAndShow)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  fonts::FontSession fontSession;
  QApplication app(argc, argv);
  fonts::FontSession::the().InstallForQt();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
