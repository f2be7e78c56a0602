// Export timing: the field CSV and the PDF report, each from the distribution form's menu (the
// action as the user triggers it, the save dialog answered at once) and from orvane-export as a
// process (start, reading the three result files, writing, exit). Target: under 0.5 s each.
// Inputs: a real run of orvane-prepare and Orvane-Calc (defaults, 100 kV) in a temporary folder.
//
// Run by hand after scripts/test.sh:  build/benchmarks/orvane_export_benchmark
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine_starter.h"
#include "export_commands.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form_registry.h"

namespace {

class NoStarter : public orvane::ProgramStarter {
 public:
  orvane::StartResult StartEngine() override { return {false, QStringLiteral("not started")}; }
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

void Menu(benchmark::State& state, orvane::Form1* form1, const char* action, const char* file) {
  orvane::SetSaveDialog([file](QWidget*, const QString&, const QString&, const QString&) {
    return QDir::current().filePath(QString::fromLatin1(file));
  });
  QAction* entry = form1->findChild<QAction*>(QString::fromLatin1(action));
  for (auto _ : state) entry->trigger();
}

void Command(benchmark::State& state, const char* arguments) {
  const std::string command = std::string("'" ORVANE_EXPORT "' ") + arguments + " > /dev/null 2>&1";
  for (auto _ : state)
    if (Shell(command) != 0) state.SkipWithError("orvane-export failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  const std::string prepare = "cp '" ORVANE_SOURCE_DIR "/data/MUs-OV.dat' . && '" ORVANE_PREPARE
                              "' > /dev/null && echo | '" ORVANE_ENGINE "' > /dev/null";
  if (Shell(prepare) != 0) {
    std::fprintf(stderr, "the engine run for the benchmark failed\n");
    return 1;
  }

  auto module = std::make_unique<orvane::Module1>();
  NoStarter starter;
  orvane::FormRegistry forms(*module, starter);
  forms.Title().Command1->click();
  orvane::Form2* form2 = forms.ConditionsIfCreated();
  if (!form2) return 1;
  form2->Command4->click();  // "計算結果の表示"
  orvane::Form1* form1 = &forms.Distribution();
  form1->Option2->click();
  form1->Command1->click();  // air kerma drawn

  benchmark::RegisterBenchmark("FieldCsv/menu", Menu, form1, "ExportFieldData", "field.csv")
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Report/menu", Menu, form1, "SaveReport", "report.pdf")
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("FieldCsv/orvane-export", Command, "--field field.csv")
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Report/orvane-export", Command, "--report report.pdf")
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
