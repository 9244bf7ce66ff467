// In-process figures of the font path for the installed fonts that FONTCONFIG_FILE
// names: reading the catalog, reading what a start kept in its place, and a pick laid
// out with the CJK sample (no painting).

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextLayout>
#include <algorithm>

#include "main_window/Form1.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/fonts/keptstart/KeptFile.h"

namespace {

void LoadCatalog(benchmark::State& state) {
  for (auto _ : state) {
    auto catalog = fonts::FontCatalog::LoadDefault();
    benchmark::DoNotOptimize(catalog->Families().Size());
  }
}
BENCHMARK(LoadCatalog)->Unit(benchmark::kMillisecond);

// The list read out of a loaded configuration: the catalog's index and its sorted list,
// each time from a fresh catalog (the font path's own list is made once and cached).
void InstalledFamilies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FcConfig* config = FcInitLoadConfigAndFonts();
    state.ResumeTiming();
    auto catalog = std::make_unique<fonts::FontCatalog>(config);
    benchmark::DoNotOptimize(catalog->Families().Size());
    state.PauseTiming();
    catalog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(InstalledFamilies)->Unit(benchmark::kMillisecond);

// What a start after an earlier one reads in place of the catalog: the kept file, read
// and checked against every watched folder (written once, from a catalog of these fonts).
void ReadKeptStart(benchmark::State& state) {
  auto catalog = fonts::FontCatalog::LoadDefault();
  fonts::KeptAnswers kept;
  kept.key = "bench";
  kept.families = catalog->Families().Copy();
  if (FcStrList* dirs = FcConfigGetFontDirs(catalog->Config())) {
    while (FcChar8* dir = FcStrListNext(dirs)) fonts::WatchTree(reinterpret_cast<const char*>(dir), kept.watched);
    FcStrListDone(dirs);
  }
  QTemporaryDir folder;
  const std::string file = folder.path().toStdString() + "/kept";
  fonts::WriteKeptFile(file, kept);
  for (auto _ : state) {
    auto read = fonts::ReadKeptAnswers(file, "bench");
    benchmark::DoNotOptimize(read && fonts::IsCurrent(*read, "bench"));
  }
  state.counters["watched"] = static_cast<double>(kept.watched.size());
}
BENCHMARK(ReadKeptStart)->Unit(benchmark::kMillisecond);

// Each iteration picks the next family of the list, as a walk down the list does.
void PickAndLayOut(benchmark::State& state) {
  const std::vector<fonts::String> families = fonts::FontSession::the().InstalledFamilies().Strings();
  const QString sample = QString::fromUtf8(kSampleText);
  fonts::FontSession::the().Cover(sample);  // as the window does when it sets the preview's text
  QFont font;
  font.setPointSizeF(26.25);
  std::size_t next = 0;
  for (auto _ : state) {
    font = fonts::FontSession::the().WithFamily(font, families[next++ % families.size()]);
    QTextLayout layout(sample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    benchmark::DoNotOptimize(layout.glyphRuns().size());
  }
  state.counters["families"] = static_cast<double>(families.size());
}
BENCHMARK(PickAndLayOut)->Unit(benchmark::kMillisecond);

// The list's filter: which of every listed family's own faces cover a few characters
// typed into the entry, as the worker answers it (the window answers meanwhile).
void FilterFamilies(benchmark::State& state) {
  const std::vector<fonts::String> families = fonts::FontSession::the().InstalledFamilies().Strings();
  const fonts::FamilyCoverage coverage = fonts::FontSession::the().CoverageNow();
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::vector<char> covering = coverage.Covering(families, U"Qa\u767D");
    kept = static_cast<std::size_t>(std::count(covering.begin(), covering.end(), 1));
    benchmark::DoNotOptimize(kept);
  }
  state.counters["families"] = static_cast<double>(families.size());
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(FilterFamilies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  fonts::FontSession fontSession;
  QGuiApplication app(argc, argv);
  // The start-up worker ends before anything is timed: while it reads the fonts, it lets
  // go of every cache page in the process, the benchmarks' own included.
  fonts::FontSession::the().InstalledFamilies();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
