// In-process figures of the font path for the installed fonts that FONTCONFIG_FILE
// names: reading the catalog, and a pick laid out with the CJK sample (no painting).

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontPath.h"

namespace {

const QString kSample = QString::fromUtf8(
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-=-[]{};':<>.~!*&%^$#@"
    "白日依山尽黄河入海流欲穷千里目更上一层楼");

void LoadCatalog(benchmark::State& state) {
  for (auto _ : state) {
    auto catalog = forms::fonts::FontCatalog::LoadDefault();
    benchmark::DoNotOptimize(catalog->Families().size());
  }
}
BENCHMARK(LoadCatalog)->Unit(benchmark::kMillisecond);

void InstalledFamilies(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(forms::fonts::InstalledFamilies().size());
}
BENCHMARK(InstalledFamilies)->Unit(benchmark::kMillisecond);

// Each iteration picks the next family of the list, as a walk down the list does.
void PickAndLayOut(benchmark::State& state) {
  const std::vector<forms::String> families = forms::fonts::InstalledFamilies();
  QFont font;
  font.setPointSizeF(26.25);
  std::size_t next = 0;
  for (auto _ : state) {
    font = forms::fonts::WithFamily(font, families[next++ % families.size()]);
    QTextLayout layout(kSample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    benchmark::DoNotOptimize(layout.glyphRuns().size());
  }
  state.counters["families"] = static_cast<double>(families.size());
}
BENCHMARK(PickAndLayOut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  forms::fonts::Prepare();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
