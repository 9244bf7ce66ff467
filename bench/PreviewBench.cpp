// In-process figures of the preview box with pasted text of growing size: setting the
// text and laying it out for display, for a run with no break opportunity and for words.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

#include "frame/MyBorder.h"
#include "main_window/Form1.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/ControlImpl.h"

namespace {

enum class Paste { Unbroken, Words };

QString pasted(Paste kind, int length) {
  if (kind == Paste::Unbroken) return QString(length, QLatin1Char('W'));
  QString text;
  while (text.size() < length) text += QStringLiteral("Quillory 字体 ");
  text.truncate(length);
  return text;
}

void PreviewPaste(benchmark::State& state, Paste kind) {
  Form1 window;
  window.form.Show();
  auto* box = static_cast<QPlainTextEdit*>(window.Text2.impl().widget.data());
  const std::string text = pasted(kind, static_cast<int>(state.range(0))).toStdString();
  for (auto _ : state) {
    window.Text2.SetText(text);
    // The box lays its text out on the next paint: a grab is that paint.
    benchmark::DoNotOptimize(box->grab().size());
    state.PauseTiming();
    window.Text2.SetText("");
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(PreviewPaste, Unbroken, Paste::Unbroken)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreviewPaste, Words, Paste::Words)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  fonts::FontSession fontSession;
  QApplication app(argc, argv);
  MyBorder::RegisterType();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
