// orvane-export as a process: a real run prepared by orvane-prepare and computed by Orvane-Calc,
// exported without a window; the field CSV read back against "Result.dat", the report read by the
// poppler tools, and results refused with the loading's own message, exit status 1 and no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../model/field_csv_check.h"
#include "command_run.h"
#include "loaded_run.h"
#include "number_text.h"
#include "orvane_version.h"
#include "result_export.h"
#include "run_lock.h"
#include "unsound_calibrations.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

using test::Outcome;

// Each test gets a folder under the temporary directory named after the test and the process id.
// Its "work" subfolder is the working folder holding the attenuation table, and exported files
// land beside it in the test's folder.
class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two suites that run at once on one machine out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("orvane-export-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(::getpid()));
    // Clears whatever is at that name before the folders are made, so a test never starts on old
    // files.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    fs::copy_file(std::string(ORVANE_SOURCE_DIR) + "/data/MUs-OV.dat", Work("MUs-OV.dat"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Work(const char* name) const { return dir_ / "work" / name; }
  // Reads a file through test::FileText, which the export tests use for every output they check.
  static std::string Text(const fs::path& path) { return test::FileText(path); }

  // Runs `command` in the test's folder (the working folder is its "work" below it).
  Outcome Shell(const std::string& command) const { return test::RunIn(dir_, command); }
  Outcome Export(const std::string& arguments) const {
    // Only the program path is quoted; `arguments` goes to the shell as is, so blanks split it
    // into separate arguments.
    return Shell("'" + std::string(ORVANE_EXPORT) + "' " + arguments);
  }
  void Calculate(const std::string& conditions) const {
    // The first step prepares the conditions and the second computes them, with echo supplying the
    // Enter the engine waits for. A failed ASSERT returns only from Calculate, not from the test
    // that called it.
    ASSERT_EQ(Shell("cd work && '" + std::string(ORVANE_PREPARE) + "' " + conditions).status, 0);
    ASSERT_EQ(Shell("cd work && echo | '" + std::string(ORVANE_ENGINE) + "'").status, 0);
  }
  // What loading says of the files as they are now.
  std::string LoadingRefusal() const {
    // Loading runs in this process, so the process-wide working folder is switched to "work" and
    // switched back afterwards; every later relative path depends on it.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_ / "work");
    std::string what;
    try {
      LoadedRun run;
      // The exception text is what a refused loading says; when ReadRun throws nothing the result
      // is empty.
      ReadRun(run, ".", Advice::Commands);
    } catch (const std::exception& error) {
      what = error.what();
    }
    fs::current_path(previous);
    return what;
  }

  fs::path dir_;
};

double AxisHvlMm(const std::string& beamAxisText) {
  double hvl = 0;
  // Index 301 is the 302nd line, the HVL line after the 300 spectrum rows and the 2.5 line.
  test::ParseDouble(test::SplitLines(beamAxisText).at(301), hvl);
  return hvl;
}

TEST_F(ExportCommand, RealRunGivesCsvEqualToResultDatAndAReport) {
  // The five numbers appear in the report as 80 kV, 12 deg, inherent 2.5 mm Al, added 0 mm Al and
  // 0.1 mm Cu.
  Calculate("80 12 2.5 0 0.1");
  const Outcome run = Export(
      "--folder work --field field.csv --profile profile.csv --spectrum spectra.csv "
      "--report report.pdf --quantity hvl");
  ASSERT_EQ(run.status, 0) << run.err;
  const double hvl = AxisHvlMm(Text(Work("Beam_Axis.dat")));
  ASSERT_GT(hvl, 1.0);
  const std::string result = Text(Work("Result.dat"));
  // CompareFieldCsv returns "" when the CSV matches Result.dat; the field is compared with bounds
  // −150 and 150, the profile with both bounds 0.
  EXPECT_EQ(test::CompareFieldCsv(Text(dir_ / "field.csv"), result, hvl, -150, 150), "");
  EXPECT_EQ(test::CompareFieldCsv(Text(dir_ / "profile.csv"), result, hvl, 0, 0), "");
  std::string header;
  // One row per spectrum bin, 300 in all, under a header of exactly two columns.
  EXPECT_EQ(test::CsvRows(Text(dir_ / "spectra.csv"), &header).size(), 300u);
  EXPECT_EQ(header, "energy_keV,beam_axis_rel");

  // Shell runs in the test's folder, so report.pdf and report.txt are relative to it.
  ASSERT_EQ(Shell("pdftotext report.pdf report.txt").status, 0);
  const std::string text = Text(dir_ / "report.txt");
  EXPECT_NE(text.find("Conditions: 80 kV, 12 deg, inherent 2.5 mm Al, added 0 mm Al, 0.1 mm Cu"),
            std::string::npos)
      << text;
  // The report must print the HVL as FormatShortest prints the value read from Beam_Axis.dat.
  EXPECT_NE(text.find("Beam-axis HVL: " + FormatShortest(hvl) + " mm Al"), std::string::npos) << text;
  EXPECT_NE(text.find("Relative aluminium half-value layer over the 30 x 30 cm field"), std::string::npos);
  EXPECT_NE(text.find(std::string("Orvane ") + kVersion), std::string::npos) << text;
  // pdftoppm renders the page at 30 dpi into page.png; -singlefile keeps a page number out of the
  // name. Over 1000 bytes shows the page is not blank.
  ASSERT_EQ(Shell("pdftoppm -r 30 -png -singlefile report.pdf page").status, 0);
  EXPECT_GT(fs::file_size(dir_ / "page.png"), 1000u);
}

// A calibration no tube gives: refused with the words of every other path, the file and its line named;
// the relative figures are written, nothing in µGy/mAs.
TEST_F(ExportCommand, UnsoundCalibrationGivesNoAbsoluteFigure) {
  Calculate("80 12 2.5 0 0.1");
  // Each unsound calibration still exports with status 0, a warning naming the file and line with
  // its reason, and no µGy column in the header.
  for (const test::UnsoundCalibration& c : test::kUnsoundCalibrations) {
    SCOPED_TRACE(c.name);
    // trunc replaces the whole calibration file for each case.
    std::ofstream(Work("Tube_Output.dat"), std::ios::binary | std::ios::trunc)
        << test::CalibrationFileText(c.output, c.distance);
    const Outcome run = Export("--folder work --field field.csv");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("orvane-export: Tube_Output.dat, line "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    std::string header;
    test::CsvRows(Text(dir_ / "field.csv"), &header);
    EXPECT_EQ(header.find("uGy"), std::string::npos) << header;
  }
  std::ofstream(Work("Tube_Output.dat"), std::ios::binary | std::ios::trunc)
      << test::CalibrationFileText("2", "100");
  const Outcome unusual = Export("--folder work --field field.csv");
  EXPECT_EQ(unusual.status, 0) << unusual.err;
  EXPECT_NE(unusual.err.find("orvane-export: Tube_Output.dat: 2.0 µGy/mAs at 100 cm lies outside"),
            std::string::npos)
      << unusual.err;
  std::string header;
  test::CsvRows(Text(dir_ / "field.csv"), &header);
  EXPECT_NE(header.find("air_kerma_uGy_per_mAs"), std::string::npos) << header;
}

TEST_F(ExportCommand, RefusesWhatLoadingRefusesWithItsMessageAndWritesNothing) {
  struct Case {
    const char* name;
    // A function pointer that damages the working folder; each case is a lambda without captures.
    void (*spoil)(const fs::path& work);
  };
  const Case cases[] = {
      {"engine still running",
       [](const fs::path& work) {
         // Beam_Axis.dat dated 5 s after Result.dat is the state the case names "engine still
         // running".
         fs::last_write_time(work / "Beam_Axis.dat",
                             fs::last_write_time(work / "Result.dat") + std::chrono::seconds(5));
       }},
      {"result damaged",
       [](const fs::path& work) { std::ofstream(work / "Result.dat") << " 0.1000E+01 x\r\n"; }},
      {"no result", [](const fs::path& work) { fs::remove(work / "Result.dat"); }},
      {"conditions damaged",
       [](const fs::path& work) {
         std::ofstream(work / "B2F.dat") << "100.0\r\n";
         // Result.dat's time is copied onto B2F.dat, so the one-line content alone, not a newer
         // date, causes the refusal.
         fs::last_write_time(work / "B2F.dat", fs::last_write_time(work / "Result.dat"));
       }},
      {"conditions changed after the run",
       [](const fs::path& work) {
         fs::last_write_time(work / "B2F.dat",
                             fs::last_write_time(work / "Result.dat") + std::chrono::seconds(5));
       }},
  };
  // Prepare runs with no conditions on its command line.
  Calculate("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case saves a copy of the good run, spoils "work", and moves the copy back at the end,
    // so the next case starts from an unspoiled run.
    fs::remove_all(dir_ / "saved");
    fs::copy(dir_ / "work", dir_ / "saved");
    c.spoil(dir_ / "work");
    // The message ReadRun gives for these files; export must print the common refusal line, then
    // this same message, each ending in a newline.
    const std::string refusal = LoadingRefusal();
    ASSERT_FALSE(refusal.empty());
    const Outcome run = Export("--folder work --field field.csv --report report.pdf");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string(orvane::Text(kResultsRefusal)) + "\n" + refusal + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "field.csv"));
    EXPECT_FALSE(fs::exists(dir_ / "report.pdf"));
    fs::remove_all(dir_ / "work");
    fs::rename(dir_ / "saved", dir_ / "work");
  }
}

TEST_F(ExportCommand, RefusesWhileACalculationHoldsTheRunLock) {
  Calculate("");
  // The lock is held by the test process, so loading's refusal names kRunLockFile and export must
  // repeat it.
  const RunLock running = RunLock::Acquire((dir_ / "work").string());
  const Outcome run = Export("--folder work --field field.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(std::string(orvane::Text(kResultsRefusal)) + "\n" + LoadingRefusal() + "\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(kRunLockFile), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "field.csv"));
}

TEST_F(ExportCommand, HelpUsageAndUnwritableFiles) {
  const Outcome help = Export("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--folder", "--field", "--profile", "--spectrum", "--report", "--quantity",
                             "energy-fluence|air-kerma|hvl"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // No arguments, an option with no value, a misspelt option and an unknown quantity each end with
  // status 2 and the usage.
  for (const char* wrong : {"", "--field", "--fields a.csv", "--field a.csv --quantity dose"}) {
    SCOPED_TRACE(wrong);
    const Outcome run = Export(wrong);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: orvane-export"), std::string::npos);
  }
  Calculate("");
  // The reason in parentheses is the system's text for the missing folder.
  const Outcome run = Export("--folder work --field no-such-folder/field.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no-such-folder/field.csv: cannot create file (No such file or directory)"),
            std::string::npos)
      << run.err;
}

TEST_F(ExportCommand, CommandLineAsACommandLineTool) {
  struct Case {
    const char* name;
    const char* arguments;
    int status;
    const char* err;  // a part of standard error
  };
  // The only success case comes last: it leaves f.csv, which every earlier case checks was never
  // written.
  const Case cases[] = {
      {"unknown option alone", "--bogus", 2, "orvane-export: unknown option --bogus\n"},
      {"unknown option before a value", "--bogus x --field f.csv", 2,
       "orvane-export: unknown option --bogus\n"},
      {"unknown option with a value after =", "--bogus=1", 2, "orvane-export: unknown option --bogus\n"},
      {"stray argument", "--folder work stray --field f.csv", 2,
       "orvane-export: unexpected argument 'stray'\n"},
      {"option without its value", "--folder work --field", 2, "orvane-export: --field needs a value\n"},
      {"empty value after =", "--folder work --field=", 2, "orvane-export: --field needs a value\n"},
      {"two outputs to standard output", "--folder work --field - --profile -", 2,
       "only one output can go to standard output"},
      {"toolkit option is not taken by the toolkit", "--folder work -platform xcb --field f.csv", 2,
       "unknown option -platform"},
      {"value after =", "--folder=work --field=f.csv --quantity=hvl --report=r.pdf", 0, nullptr},
  };
  Calculate("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = Export(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.err) {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("usage: orvane-export"), std::string::npos) << run.err;
      // Paths are relative to the test's folder, where Shell runs.
      EXPECT_FALSE(fs::exists(dir_ / "f.csv"));
    } else {
      EXPECT_EQ(run.err, "") << "only its own lines";
      EXPECT_TRUE(fs::exists(dir_ / "f.csv"));
      EXPECT_TRUE(fs::exists(dir_ / "r.pdf"));
    }
  }
  // Every option on a line of its own in the help.
  const Outcome help = Export("--help");
  EXPECT_EQ(help.status, 0);
  // Each option starts its own line after two blanks and is followed by a blank.
  for (const char* option : {"--folder DIR ", "--field FILE ", "--profile FILE ", "--spectrum FILE ",
                             "--report FILE ", "--quantity Q ", "--help "})
    EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
}

// Run from a script without a desktop: nothing on standard error but its own lines.
// A script user reads what is wrong and what to run, in the language asked for, never a form's button.
TEST_F(ExportCommand, RefusalsNameTheArgumentInTheLanguageAsked) {
  struct Case {
    const char* name;
    const char* language;
    const char* arguments;
    int status;
    std::vector<const char*> says;  // the argument or command named, and that language's words
  };
  // "empty" is a folder with no results; the button labels checked below must never appear in a
  // command-line message.
  const Case cases[] = {
      {"unknown quantity, en",
       "en",
       "--folder work --report r.pdf --quantity dose",
       2,
       {"--quantity", "'dose'", "unknown quantity", "usage:"}},
      {"unknown quantity, ja",
       "ja",
       "--folder work --report r.pdf --quantity dose",
       2,
       {"--quantity", "'dose'", "知らない量です", "使い方:"}},
      {"no such folder, en",
       "en",
       "--folder nowhere --field f.csv",
       1,
       {"--folder", "nowhere", "cannot open the working folder"}},
      {"no such folder, ja",
       "ja",
       "--folder nowhere --field f.csv",
       1,
       {"--folder", "nowhere", "作業フォルダを開けません"}},
      {"nothing to export, ja", "ja", "--folder work", 2, {"--field", "書き出すものがありません"}},
      {"no results yet, en",
       "en",
       "--folder empty --field f.csv",
       1,
       {"Result.dat", "run orvane-prepare", "Orvane-Calc", "No file was written"}},
      {"no results yet, ja",
       "ja",
       "--folder empty --field f.csv",
       1,
       {"Result.dat", "orvane-prepare", "Orvane-Calc", "計算結果を読み込めませんでした",
        "何も書いていません"}},
  };
  Calculate("");
  fs::create_directories(dir_ / "empty");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The language comes only from ORVANE_LANGUAGE on the command.
    const Outcome run =
        Shell(std::string("ORVANE_LANGUAGE=") + c.language + " '" + ORVANE_EXPORT + "' " + c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const char* part : c.says)
      EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    for (const char* button : {"Calculate field", "Show results", "照射野内分布の計算", "計算結果の表示"})
      EXPECT_EQ(run.err.find(button), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "f.csv"));
    EXPECT_FALSE(fs::exists(dir_ / "r.pdf"));
  }
}

TEST_F(ExportCommand, PrintsNoToolkitWarnings) {
  Calculate("");
  // env -u removes XDG_RUNTIME_DIR, DISPLAY and QT_QPA_PLATFORM, so the export runs with no
  // display variables set.
  const Outcome run =
      Shell("env -u XDG_RUNTIME_DIR -u DISPLAY -u QT_QPA_PLATFORM '" + std::string(ORVANE_EXPORT) +
            "' --folder work --report report.pdf --field field.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Exactly two notes with absolute paths, field before report, although --report comes first on
  // the command line.
  EXPECT_EQ(run.out,
            "Wrote " + (dir_ / "field.csv").string() + "\nWrote " + (dir_ / "report.pdf").string() + "\n");
}

// "-" is standard output: the same CSV as the file, and the notes of written files on standard error.
TEST_F(ExportCommand, DashWritesToStandardOutput) {
  Calculate("");
  // The file written first is the reference the "-" output must equal byte for byte.
  ASSERT_EQ(Export("--folder work --profile profile.csv").status, 0);
  const Outcome run = Export("--folder work --profile - --field field.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Text(dir_ / "profile.csv"));
  // The note for a written file goes to standard error, so it never mixes with CSV on standard
  // output.
  EXPECT_EQ(run.err, "Wrote " + (dir_ / "field.csv").string() + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "-"));
  // head closes the pipe after five lines; standard error must stay empty all the same. The status
  // checked is that of head, the last command of the pipeline.
  const Outcome head = Shell("{ '" + std::string(ORVANE_EXPORT) + "' --folder work --field - | head -n 5; }");
  EXPECT_EQ(head.status, 0);
  EXPECT_EQ(test::SplitLines(head.out).size(), 5u);
  EXPECT_EQ(head.err, "");
}

// The README's numpy call reads the exported field and profile by column name.
TEST_F(ExportCommand, NumpyReadsTheCsvAsTheReadmeShows) {
  const std::string call =
      "np.genfromtxt((line for line in open(\"field_100kV_16deg.csv\") if not line.startswith(\"#\")), "
      "delimiter=\",\", names=True)";
  // The same call must appear in backticks in README.md, so the test runs what the README shows.
  EXPECT_NE(Text(fs::path(ORVANE_SOURCE_DIR) / "README.md").find("`" + call + "`"), std::string::npos);
  if (Shell("/usr/bin/python3 -c 'import numpy'").status != 0)
    GTEST_SKIP() << "no numpy for /usr/bin/python3";
  Calculate("");
  ASSERT_EQ(Export("--folder work --field field_100kV_16deg.csv --profile profile.csv").status, 0);
  std::ofstream(dir_ / "read.py") << "import numpy as np\n"
                                  << "data = " << call << "\n"
                                  << "print(data.shape[0], data['x_mm'][0], data['y_mm'][0], "
                                     "data['air_kerma_rel'][76 * 151 - 76])\n"
                                  << "profile = np.genfromtxt((line for line in open('profile.csv') "
                                     "if not line.startswith('#')), delimiter=',', names=True)\n"
                                  << "print(profile.shape[0], profile['hvl_rel'][75])\n";
  const Outcome run = Shell("/usr/bin/python3 read.py");
  ASSERT_EQ(run.status, 0) << run.err;
  // 22801 = 151 × 151 rows; the first point is at (−150, −150); the middle values of the field and
  // the profile are both 1.0.
  EXPECT_EQ(run.out, "22801 -150.0 -150.0 1.0\n151 1.0\n");
}

// Only files are replaced: a folder, FIFO or device at an output's name is refused and stays as it was,
// and no other output is written.
TEST_F(ExportCommand, ReplacesOnlyFiles) {
  struct Case {
    const char* name;
    // When make returns false the case is skipped with a note on stdout instead of failing.
    std::function<bool(const fs::path&)> make;  // false: cannot be made here (a device needs root)
    std::function<bool(const fs::path&)> unchanged;
    const char* message;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { return fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }, "is a folder, not a file"},
      {"FIFO", [](const fs::path& p) { return mkfifo(p.c_str(), 0644) == 0; },
       [](const fs::path& p) { return fs::is_fifo(p); }, "is a FIFO (named pipe), not a file"},
      {"device", [](const fs::path& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       [](const fs::path& p) { return fs::is_character_file(p); }, "is a device, not a file"},
  };
  Calculate("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir_ / "target";
    fs::remove_all(target);
    if (!c.make(target)) {
      std::printf("skipped: cannot make a %s here\n", c.name);
      continue;
    }
    // The report goes to the non-file `target`; profile.csv, also asked for, must not be written
    // either.
    const Outcome run = Export("--folder work --profile profile.csv --report target");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(target.string() + ": " + c.message), std::string::npos) << run.err;
    EXPECT_TRUE(c.unchanged(target));
    EXPECT_FALSE(fs::exists(dir_ / "profile.csv"));
    fs::remove_all(target);
  }
}

// All outputs or none: when a later one cannot be written the earlier ones are not left behind and an
// old file keeps its content; the message gives the system's reason.
TEST_F(ExportCommand, WritesAllOutputsOrNone) {
  struct Case {
    const char* name;
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"report into a missing folder",
       "--folder work --field field.csv --profile profile.csv --report missing/r.pdf",
       "missing/r.pdf: cannot create file (No such file or directory)"},
      {"files larger than allowed", "--folder work --profile profile.csv --field field.csv",
       "field.csv: cannot write file (File too large)"},
  };
  Calculate("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An old profile.csv whose content must survive a failed export.
    std::ofstream(dir_ / "profile.csv") << "old";
    // trap '' XFSZ ignores the signal a write beyond the limit raises, so the write fails with
    // "File too large" instead of killing the export.
    const bool limited = std::string(c.name) == "files larger than allowed";
    // A file-size limit of 100 kB stops the 1.4 MB field, not the profile.
    const Outcome run = Shell(std::string(limited ? "trap '' XFSZ; ulimit -f 100; " : "") + "'" +
                              std::string(ORVANE_EXPORT) + "' " + c.command);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Text(dir_ / "profile.csv"), "old");
    EXPECT_FALSE(fs::exists(dir_ / "field.csv"));
    // Exactly four entries remain: work, the old profile.csv, and the standard output and standard
    // error captured by Shell.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 4) << "work, profile.csv, stdout, stderr";
  }
}

}  // namespace
}  // namespace orvane
