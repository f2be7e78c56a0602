// Orvane-Calc run as a process in a temporary working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "beam_spectrum.h"
#include "engine_process_fixture.h"
#include "field_result.h"
#include "number_text.h"
#include "run_lock.h"
#include "run_parameters.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::EngineProcess;
using test::RunOutcome;

// The exact standard output of a Japanese run, compared byte for byte: three lines holding a
// single blank, the start and wait notices, the finished notice, the Enter prompt and the closing
// "Stop" line, each notice followed by a line of one blank. Any change of spacing or line order
// fails the test.
const char* const kExpectedConsole =
    " \n \n \n         ---     計算を開始しました    ---\n \n         ---  しばらくお待ちください   ---\n \n"
    "         ---     計算が終了しました    ---\n \n         ---    Enter を押して下さい   ---\n"
    "Stop - Program terminated.\n";

// Each pass overwrites Beam_Axis.dat and Result.dat, so the layout checks after the loop read what
// the last pass wrote, the one whose standard input was empty.
TEST_F(EngineProcess, NormalRunPrintsItsLinesAndWritesBothResults) {
  PutSingleLineInputs();
  // One snapshot of all three inputs taken before any run, compared after the loop, so a run that
  // rewrites any of them is caught.
  const std::string inputsBefore = Text("B_SPCTL.dat") + Text("B2F.dat") + Text("MUs-OV.dat");
  // With "" Put writes an empty stdin.txt, so the engine reaches end of input where it waits for
  // Enter; all three answers must end the same way.
  for (const char* answer : {"\n", "anything typed\n", ""}) {  // "" is an end of input at the wait
    SCOPED_TRACE(answer);
    const RunOutcome run = Run(answer, "ja");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, kExpectedConsole);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(Text("B_SPCTL.dat") + Text("B2F.dat") + Text("MUs-OV.dat"), inputsBefore);

  // One line at 50 keV: the half-value layer is ln 2 / mu_Al(50 keV).
  const AttenuationTable table = ReadAttenuationTableFixed((dir_ / "MUs-OV.dat").string());
  const std::string axis = Text("Beam_Axis.dat");
  // 300 spectrum rows of 18 characters (6 for the energy, 2 blanks, 8 for the value, CRLF), then a
  // 13-character line and an 8-character HVL line: 5400 + 13 + 8 = 5421 bytes.
  ASSERT_EQ(axis.size(), 300u * 18 + 13 + 8);
  EXPECT_EQ(axis.substr(0, 18), "   0.5   0.00000\r\n");
  // Bin 100 is row 100, which starts at offset 99 × 18; its energy is 0.5 × 100 = 50.0 keV and it
  // holds the only non-zero value.
  EXPECT_EQ(axis.substr(99 * 18, 18), "  50.0   1.00000\r\n");
  // Everything after the 300 rows: 2.5 in exponent form, then the HVL in 6 characters with 3
  // decimals, ten times the unscaled value that reference[3] is checked against below.
  EXPECT_EQ(axis.substr(300 * 18),
            " 0.2500E+01\r\n" + FormatFixed(10 * std::log(2.0) / table.muAl[100], 6, 3) + "\r\n");

  // ASSERT stops at the first wrong row, and the streamed row number names it; rows other than 100
  // must read exactly " 0.00000".
  for (int i = 1; i <= kBins; ++i)  // every row: energy, two blanks, the value as read
    ASSERT_EQ(axis.substr((i - 1) * 18, 18),
              FormatFixed(0.5 * i, 6, 1) + "  " + (i == 100 ? " 1.00000" : " 0.00000") + "\r\n")
        << "row " << i;

  const std::string result = Text("Result.dat");
  // 4 blocks, each a 13-character reference line plus 76 rows of 151 × 11 characters and a CRLF: 4
  // × (13 + 76 × 1663) = 4 × 126401 = 505604 bytes.
  EXPECT_EQ(result.size(), 4u * (13 + 76 * (151 * 11 + 2)));
  // Every line in its layout: the reference value with 5 digits filling 11 characters, then 76 rows of
  // 151 values of 11 characters with 4 digits, each led by a blank; CRLF after every line.
  const std::regex reference("0\\.[0-9]{5}E[+-][0-9]{2}\r\n");
  const std::regex row("( 0\\.[0-9]{4}E[+-][0-9]{2}){151}\r\n");
  size_t at = 0;
  for (int line = 1; line <= 308; ++line) {
    const bool isReference = (line - 1) % 77 == 0;
    const size_t length = isReference ? 13 : 151 * 11 + 2;
    ASSERT_TRUE(std::regex_match(result.substr(at, length), isReference ? reference : row))
        << "line " << line;
    at += length;
  }
  // The parsed grids are read back through ReadFieldResult and held on the heap through
  // make_unique.
  const auto grids = std::make_unique<FieldResultOf<double>>(ReadFieldResult((dir_ / "Result.dat").string()));
  // reference[0] and reference[2] must equal the 2.5 and 5.2 that PutSingleLineInputs put in the
  // spectrum; reference[3] needs only 1e-5, since the file keeps 5 digits.
  EXPECT_EQ(grids->reference[0], 2.5);
  EXPECT_EQ(grids->reference[2], 5.2);
  EXPECT_NEAR(grids->reference[3], std::log(2.0) / table.muAl[100], 1e-5);
  // Grid indices run from 1 to kGridX and from 1 to kGridY, for each of the 4 blocks; one
  // non-finite value stops the test.
  for (int b = 0; b < 4; ++b)
    for (int ix = 1; ix <= kGridX; ++ix)
      for (int iy = 1; iy <= kGridY; ++iy) ASSERT_TRUE(std::isfinite(grids->grid[b][ix][iy]));
}

// The test process itself holds the folder's lock, so the engine it starts meets a calculation
// already running.
TEST_F(EngineProcess, ASecondEngineInTheFolderIsRefusedAtOnceAndWritesNothing) {
  PutSingleLineInputs();
  // Placeholder outputs; if either text changes, the refused engine wrote to it.
  Put("Beam_Axis.dat", "old axis");
  Put("Result.dat", "old result");
  {
    // `running` lives only inside this block; the run after the block expects exit 0 once it is
    // gone.
    const RunLock running = RunLock::Acquire(dir_.string());
    const RunOutcome second = Run("\n");
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_NE(second.err.find("Orvane-Calc.lock: another calculation is running in this folder"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(Text("Beam_Axis.dat"), "old axis");
    EXPECT_EQ(Text("Result.dat"), "old result");
  }
  EXPECT_EQ(Run("\n").exitStatus, 0);  // the lock ends with the run that held it
}

// The results may be loaded while the console still waits for Enter: the lock is gone by then.
TEST_F(EngineProcess, RunLockIsHeldUntilBothResultsAreWrittenAndNotDuringTheWait) {
  PutSingleLineInputs();
  // Unlike Run, standard input is left to popen, so the test decides when Enter arrives.
  const std::string command =
      "cd '" + dir_.string() + "' && ORVANE_LANGUAGE=ja '" + std::string(ORVANE_ENGINE) + "' > stdout.txt";
  // Mode "w" gives the test the write end of the engine's standard input.
  FILE* console = popen(command.c_str(), "w");
  ASSERT_NE(console, nullptr);
  bool waiting = false;
  // 6000 polls of 10 ms each wait at most about 60 s for the Enter prompt to reach stdout.txt.
  for (int i = 0; i < 6000 && !waiting; ++i) {
    waiting = Text("stdout.txt").find("Enter を押して下さい") != std::string::npos;
    if (!waiting) usleep(10000);
  }
  EXPECT_TRUE(waiting) << Text("stdout.txt");
  // At the prompt the lock must already be released and Result.dat must be complete, 505604 bytes,
  // so another program may load the results during the wait.
  EXPECT_FALSE(IsRunInProgress(dir_.string()));
  EXPECT_EQ(Text("Result.dat").size(), 4u * (13 + 76 * (151 * 11 + 2)));
  // The newline ends the wait; pclose then waits for the engine, and 0 means a normal exit with
  // status 0.
  std::fputs("\n", console);
  EXPECT_EQ(pclose(console), 0);
}

TEST_F(EngineProcess, SpectrumWithoutAHalfValueLayerIsRefused) {
  struct Case {
    const char* name;
    int bin;  // the one non-zero bin, 0 for none
    double sums;
    const char* message;
  };
  // Bin 15 is 0.5 × 15 = 7.5 keV, below the 10 keV the message names; 4.2e-44 is below
  // 1.1754944e-38, the smallest normal float; bin 0 leaves every value zero.
  const Case cases[] = {{"only below 10 keV", 15, 1.0, "no air-kerma weight above 10 keV"},
                        {"zero sums", 100, 0.0, "B_SPCTL.dat, line 302: a beam-axis sum is 0;"},
                        {"sums too small for single precision", 100, 4.2e-44, "at least 1.1754944e-38"},
                        {"all values zero", 0, 1.0, "every spectrum value (lines 1 to 300) is 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the table and conditions on each pass; the spectrum it writes is then replaced by
    // this case's.
    PutSingleLineInputs();
    BinArray<double> relative{};
    if (c.bin > 0) relative[c.bin] = 1.0;
    // The three arguments after 1.0 all take the case's sums, so a zero or tiny sum is present in
    // each of them.
    Put("B_SPCTL.dat", FormatBeamSpectrum(relative, 1.0, c.sums, c.sums, c.sums));
    Put("B2F.dat", FormatRunParameters({100.0, 16.0, 0.25, 0.1, 0.0}));
    Put("Beam_Axis.dat", "old axis");
    Put("Result.dat", "old result");
    // Each case must fail with exit 1, name B_SPCTL.dat and its own message, and leave both
    // placeholders as they were.
    const RunOutcome run = Run("\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("B_SPCTL.dat"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Text("Beam_Axis.dat"), "old axis");
    EXPECT_EQ(Text("Result.dat"), "old result");
  }
}

TEST_F(EngineProcess, AxisNotHalvedWithinTheSearchIsRefused) {
  // A table whose aluminium does not attenuate: the beam-axis curve never falls below 50 %.
  PutSingleLineInputs();
  // 300 rows in the layout of MUs-OV.dat: the energy in 6 characters with one decimal, four
  // coefficients of 13 characters with 5 digits, CRLF. Each row holds 1.0, 0.0, 1.0, 1.0.
  std::string table;
  for (int i = 1; i <= kBins; ++i)
    table += FormatFixed(0.5 * i, 6, 1) + FormatExponent(1.0, 13, 5) + FormatExponent(0.0, 13, 5) +
             FormatExponent(1.0, 13, 5) + FormatExponent(1.0, 13, 5) + "\r\n";
  Put("MUs-OV.dat", table);
  Put("Beam_Axis.dat", "old axis");
  Put("Result.dat", "old result");
  const RunOutcome run = Run("\n");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("B_SPCTL.dat: the beam-axis spectrum is not halved by 100 cm of aluminium"),
            std::string::npos)
      << run.err;
  // No finished notice on stdout: the refusal comes before the console reports the end of the
  // calculation.
  EXPECT_EQ(run.out.find("The calculation has finished"), std::string::npos);
  EXPECT_EQ(Text("Beam_Axis.dat"), "old axis");
  EXPECT_EQ(Text("Result.dat"), "old result");
}

TEST_F(EngineProcess, TheConsoleAndItsMessagesFollowTheLanguageItIsGiven) {
  PutSingleLineInputs();
  // English output must hold no "計算", so no Japanese line leaks into an English run.
  const RunOutcome english = Run("\n", "en");
  EXPECT_EQ(english.exitStatus, 0) << english.err;
  EXPECT_NE(english.out.find("The calculation has finished"), std::string::npos) << english.out;
  EXPECT_EQ(english.out.find("計算"), std::string::npos) << english.out;

  // With B2F.dat gone the Japanese run fails at opening it; the error and the absent finished
  // notice must both follow Japanese.
  fs::remove(dir_ / "B2F.dat");
  const RunOutcome japanese = Run("\n", "ja");
  EXPECT_EQ(japanese.exitStatus, 1);
  EXPECT_NE(japanese.err.find("B2F.dat: ファイルを開けません"), std::string::npos) << japanese.err;
  EXPECT_EQ(japanese.out.find("計算が終了しました"), std::string::npos) << japanese.out;
}

// Inputs the engine refuses: the message names the file, its line and what is wrong in the language it
// is given, English or Japanese, never mixed.
TEST_F(EngineProcess, RefusedInputsAreExplainedInTheLanguageItIsGiven) {
  struct Case {
    const char* name;
    const char* language;
    const char* file;
    // Two sentinels: empty removes the file, and "1" keeps only its first line, CRLF included.
    std::string content;  // empty: the file is removed; "1": only its first line is kept
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {"voltage beyond the model, en",
       "en",
       "B2F.dat",
       "0200.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0000\r\n",
       {"B2F.dat, line 1", "a tube voltage of 200 kV is outside the model"}},
      {"voltage beyond the model, ja",
       "ja",
       "B2F.dat",
       "0200.0\r\n16.0\r\n0.250\r\n0.100\r\n0.0000\r\n",
       {"B2F.dat の 1 行目", "管電圧 200 kV はモデルの範囲", "書き直してください"}},
      {"filter not a number, ja",
       "ja",
       "B2F.dat",
       "100.0\r\n16.0\r\nx.250\r\n0.100\r\n0.0000\r\n",
       {"B2F.dat の 3 行目", "固有ろ過（cm Al）のはずが 'x.250' です"}},
      {"filter not a number, en",
       "en",
       "B2F.dat",
       "100.0\r\n16.0\r\nx.250\r\n0.100\r\n0.0000\r\n",
       {"B2F.dat, line 3", "expected the inherent filtration (cm Al), found 'x.250'"}},
      {"spectrum cut short, ja",
       "ja",
       "B_SPCTL.dat",
       "1",
       {"B_SPCTL.dat の 2 行目", "ファイルが途中で切れています"}},
      {"spectrum cut short, en",
       "en",
       "B_SPCTL.dat",
       "1",
       {"B_SPCTL.dat, line 2", "the file ends where spectrum row 2 was expected"}},
      {"no attenuation table, ja",
       "ja",
       "MUs-OV.dat",
       "",
       {"MUs-OV.dat: ファイルを開けません",
        "計算は行われませんでした。Beam_Axis.dat と Result.dat は元のままです。",
        "このフォルダに MUs-OV.dat（減弱係数の表）がありません"}},
      {"no attenuation table, en",
       "en",
       "MUs-OV.dat",
       "",
       {"MUs-OV.dat: cannot open file",
        "the calculation was not done; Beam_Axis.dat and Result.dat are as they were",
        "copy the table that comes with Orvane"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutSingleLineInputs();
    if (c.content.empty())
      fs::remove(dir_ / c.file);
    else if (c.content == "1")
      Put(c.file, Text(c.file).substr(0, Text(c.file).find('\n') + 1));
    else
      Put(c.file, c.content);
    const RunOutcome run = Run("\n", c.language);
    EXPECT_EQ(run.exitStatus, 1);
    for (const char* part : c.says)
      EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    const bool japanese = std::string(c.language) == "ja";
    // Japanese text is UTF-8 with bytes above 0x7f; English messages hold none here.
    EXPECT_EQ(std::any_of(run.err.begin(), run.err.end(), [](char ch) { return ch & 0x80; }), japanese)
        << run.err;
    if (japanese) {
      // A Japanese error must not carry the English word "expected", the word of the English parse
      // message.
      EXPECT_EQ(run.err.find("expected"), std::string::npos) << run.err;
    }
  }
}

// The help in the language asked for; a mistyped argument calculates nothing and names itself. Neither
// touches a file of the folder.
TEST_F(EngineProcess, HelpAndUnknownArgumentsTouchNoFile) {
  struct Case {
    const char* name;
    const char* language;
    const char* arguments;
    int status;
    // A successful case is looked for on standard output and a failing one on standard error, as
    // the test reads the two files.
    const char* out;  // a part of standard output, or of standard error when the status is not 0
  };
  const Case cases[] = {
      {"help, en", "en", "--help", 0, "usage: Orvane-Calc [--help | --version]\nCalculates the field"},
      {"help, ja", "ja", "--help", 0, "使い方: Orvane-Calc [--help | --version]\n作業フォルダ"},
      {"mistyped version, en", "en", "--verison", 2,
       "unknown option --verison\nOrvane-Calc: Nothing was calculated."},
      {"mistyped version, ja", "ja", "--verison", 2,
       "知らないオプションです: --verison\nOrvane-Calc: 計算はしていません。"},
      {"extra after help", "en", "--help now", 2, "unexpected argument 'now'"},
  };
  // Inputs and placeholders are written once, before the loop, because no case may change them.
  PutSingleLineInputs();
  Put("Beam_Axis.dat", "old axis");
  Put("Result.dat", "old result");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string command = "cd '" + dir_.string() + "' && ORVANE_LANGUAGE=" + c.language + " '" +
                                std::string(ORVANE_ENGINE) + "' " + c.arguments +
                                " < /dev/null > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string shown = Text(c.status == 0 ? "stdout.txt" : "stderr.txt");
    EXPECT_NE(shown.find(c.out), std::string::npos) << shown;
    EXPECT_EQ(Text("Beam_Axis.dat"), "old axis");
    EXPECT_EQ(Text("Result.dat"), "old result");
    // No lock file remains, so neither help nor a rejected argument leaves the lock behind.
    EXPECT_FALSE(fs::exists(dir_ / "Orvane-Calc.lock"));
  }
}

TEST_F(EngineProcess, InItsOwnConsoleAFailureWaitsForEnterSoTheMessageCanBeRead) {
  PutSingleLineInputs();
  fs::remove(dir_ / "B_SPCTL.dat");
  // `script` gives the engine a terminal, as the console window that the front end opens does.
  const std::string command = "cd '" + dir_.string() + "' && echo | script -qec '" +
                              std::string(ORVANE_ENGINE) + "' /dev/null > console.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string console = Text("console.txt");
  // No ORVANE_LANGUAGE is set here, and these checks expect the English words.
  EXPECT_NE(console.find("B_SPCTL.dat: cannot open file"), std::string::npos) << console;
  EXPECT_NE(console.find("Press Enter to close this window."), std::string::npos) << console;
}

}  // namespace
}  // namespace orvane
