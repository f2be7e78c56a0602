// Damaged exchange files: each is refused by every program that reads it, with a message naming the
// file, the line and what is wrong, and a refused engine run leaves the earlier results as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "attenuation_table.h"
#include "beam_axis_summary.h"
#include "command_run.h"
#include "engine_process_fixture.h"
#include "field_result.h"
#include "file_error.h"
#include "loaded_run.h"
#include "number_text.h"
#include "run_lock.h"
#include "run_parameters.h"
#include "text_file.h"
#include "tube_calibration.h"
#include "typical_output.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Line `line` (1-based) of a CRLF text replaced by `replacement`.
std::string WithLine(const std::string& text, int line, const std::string& replacement) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  // The old line's own CRLF and everything after it are kept, so `replacement` carries no line end
  // of its own and the line count stays the same.
  return text.substr(0, start) + replacement + text.substr(text.find("\r\n", start));
}

// Every line ended by `tail` before its line end.
std::string WithEveryLineEndedBy(const std::string& text, const std::string& tail) {
  // Only text that is followed by a CRLF is copied, so anything after the last line end is dropped
  // rather than given the tail.
  std::string out;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out += text.substr(start, end - start) + tail + "\r\n";
  return out;
}

// Line `line` (1-based) of a CRLF text, without its line end.
std::string LineOf(const std::string& text, int line) {
  // The same walk as WithLine: `start` lands on the first character of the wanted line, and the
  // line's CRLF is left out of the result.
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// The 11-character value of grid column ix on a "Result.dat" row replaced by `value`.
std::string WithResultValue(const std::string& text, int line, int ix, const char* value) {
  // Values sit in fixed 11-character fields from the row's start, so value 7 occupies offsets 66
  // to 76; `value` must be exactly 11 characters, as every one passed here is, or the row's later
  // fields shift.
  std::string row = LineOf(text, line);
  row.replace(11 * (ix - 1), 11, value);
  return WithLine(text, line, row);
}

// Drops the last `characters` bytes: 2 removes the final CRLF, so the last line has no line end,
// while 3 or 5 also cut into that line's value.
std::string CutBy(const std::string& text, size_t characters) {
  return text.substr(0, text.size() - characters);
}

// A table whose aluminium stops 50 keV in the first 0.01 cm and lets 100 keV through: with the
// two-line spectrum below, the 50 % point is extrapolated far behind the start (a negative HVL).
std::string TableWithANegativeHalfValueLayer(const std::string& table) {
  // Bins 100 and 200 are the two bins PutGoodFolder gives a spectrum value, so this damage changes
  // the only energies the engine weighs.
  std::string text = table;
  for (const auto& [bin, muAl] : {std::pair{100, 5000.0}, std::pair{200, 0.001}}) {
    // Table rows are 60 bytes apart, so bin 100 starts at offset 99 × 60 = 5940 and bin 200 at
    // 11940.
    const size_t row = (bin - 1) * 60;
    // The replaced field is the one a coefficient width past the first coefficient column; the
    // column constant is 1-based, hence the minus one.
    text.replace(
        row + attenuation_format::kFirstCoefficientColumn - 1 + attenuation_format::kCoefficientWidth,
        attenuation_format::kCoefficientWidth, FormatExponent(muAl, 13, 5));
  }
  return text;
}

using Damage = std::string (*)(const std::string& good);

// The engine's message and the front end's are kept apart because the two readers word some
// refusals differently, as the table with a sixth number on every row shows.
struct Case {
  const char* name;
  const char* file;
  Damage damage;                // nullptr: the file is replaced by a folder
  const char* engineMessage;    // nullptr: the engine does not refuse it (or does not read it)
  const char* frontEndMessage;  // nullptr: the front end does not read it
};

// Each message is matched as a substring of what the reader reports, so an entry may give only the
// start of a message, as the negative half-value layer case does.
const Case kCases[] = {
    {"spectrum cut inside its last number", "B_SPCTL.dat", [](const std::string& t) { return CutBy(t, 3); },
     "B_SPCTL.dat, line 304: the line has no line end", nullptr},
    {"beam-axis summary cut inside its HVL", "Beam_Axis.dat",
     [](const std::string& t) { return CutBy(t, 5); }, nullptr,
     "Beam_Axis.dat, line 302: the line has no line end"},
    {"result cut before its last line end", "Result.dat", [](const std::string& t) { return CutBy(t, 2); },
     nullptr, "Result.dat, line 308: the line has no line end"},
    {"table with a sixth number on every row", "MUs-OV.dat",
     [](const std::string& t) { return WithEveryLineEndedBy(t, "  0.10000E+01"); },
     "MUs-OV.dat, line 1: expected nothing after column 58",
     "MUs-OV.dat, line 1: expected only five numbers"},
    {"table with two numbers run together", "MUs-OV.dat",
     [](const std::string& t) {
       return WithLine(t, 7, t.substr(6 * 60, 6) + "1.2345678E+02" + t.substr(6 * 60 + 19, 39));
     },
     "MUs-OV.dat, line 7: expected five numbers", "MUs-OV.dat, line 7: expected five numbers"},
    {"parameters with a second value on line 1", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 1, "100.0 5"); },
     "B2F.dat, line 1: expected only the tube voltage (kV), found more: '5'",
     "B2F.dat, line 1: expected only the tube voltage (kV), found more: '5'"},
    {"beam-axis summary with an extra value on a row", "Beam_Axis.dat",
     [](const std::string& t) { return WithLine(t, 3, "   1.5   0.00000  0.5"); }, nullptr,
     "Beam_Axis.dat, line 3: expected only two numbers"},
    {"spectrum value with text past its field", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 100, "0050.0, 0.12345E+01"); },
     "B_SPCTL.dat, line 100: expected nothing after column 15, found 'E+01'", nullptr},
    {"negative axis sum", "B_SPCTL.dat", [](const std::string& t) { return WithLine(t, 302, "-2.5000E+00"); },
     "B_SPCTL.dat, line 302: a beam-axis sum is -2.5;", nullptr},
    {"negative spectrum value", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 150, "0075.0,-0.50000"); },
     "B_SPCTL.dat, line 150: the spectrum value '-0.50000' is negative", nullptr},
    {"spectrum with a line after its sums", "B_SPCTL.dat",
     [](const std::string& t) { return t + "1.0000E+00\r\n"; },
     "B_SPCTL.dat, line 305: expected the file to end after line 304", nullptr},
    {"result row of 150 values, then one of 152", "Result.dat",
     [](const std::string& t) {
       const std::string row = LineOf(t, 2);
       return WithLine(WithLine(t, 2, row.substr(0, 150 * 11)), 3, LineOf(t, 3) + row.substr(150 * 11));
     },
     nullptr, "Result.dat, line 2: expected 151 grid values of the photon fluence block, found only 150"},
    {"result with a value after the last block", "Result.dat",
     [](const std::string& t) { return WithLine(t, 308, LineOf(t, 308) + " 0.1000E+01"); }, nullptr,
     "Result.dat, line 308: expected only 151 grid values of the half-value layer block, found more"},
    {"result with a line after the last block", "Result.dat",
     [](const std::string& t) { return t + "end of run\r\n"; }, nullptr,
     "Result.dat, line 309: expected the file to end after line 308, found 'end of run'"},
    {"negative photon fluence", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 2, 7, " -0.100E+00"); }, nullptr,
     "Result.dat, line 2: value 7 of the row, -0.1, is negative"},
    {"negative energy fluence", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 79, 151, " -0.100E+00"); }, nullptr,
     "Result.dat, line 79: value 151 of the row, -0.1, is negative"},
    {"negative air kerma", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 231, 1, " -0.100E+00"); }, nullptr,
     "Result.dat, line 231: value 1 of the row, -0.1, is negative"},
    {"half-value layer of zero", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 233, 76, " 0.0000E+00"); }, nullptr,
     "Result.dat, line 233: value 76 of the row, 0, is not positive"},
    {"beam-axis half-value layer of zero", "Beam_Axis.dat",
     [](const std::string& t) { return WithLine(t, 302, " 0.000"); }, nullptr,
     "Beam_Axis.dat, line 302: the beam-axis half-value layer is 0 mm"},
    {"beam-axis summary with a negative spectrum value", "Beam_Axis.dat",
     [](const std::string& t) { return WithLine(t, 100, "  50.0  -0.5000"); }, nullptr,
     "Beam_Axis.dat, line 100: the spectrum value -0.5 is negative"},
    {"beam-axis summary with a line after its HVL", "Beam_Axis.dat",
     [](const std::string& t) { return t + " 1.000\r\n"; }, nullptr,
     "Beam_Axis.dat, line 303: expected the file to end after line 302"},
    {"parameters with a line after the copper", "B2F.dat",
     [](const std::string& t) { return t + "0.0000\r\n"; },
     "B2F.dat, line 6: expected the file to end after line 5", "B2F.dat, line 6: expected the file to end"},
    {"parameters with a voltage above the model", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 1, "151.0"); },
     "B2F.dat, line 1: a tube voltage of 151 kV is outside the model",
     "B2F.dat, line 1: a tube voltage of 151 kV is outside the model"},
    {"parameters with an angle below the model", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 2, "08.0"); },
     "B2F.dat, line 2: a target angle of 8 degrees is outside the model",
     "B2F.dat, line 2: a target angle of 8 degrees is outside the model"},
    {"axis sum beyond single precision", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 304, "5.2000E+39"); },
     "B_SPCTL.dat, line 304: expected the air-kerma sum, found '5.2000E+39'", nullptr},
    {"parameters with a negative filter", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 4, "-0.100"); },
     "B2F.dat, line 4: a filter thickness of -0.1 cm is negative",
     "B2F.dat, line 4: a filter thickness of -0.1 cm is negative"},
    {"spectrum sum with a second comma", "B_SPCTL.dat",
     [](const std::string& t) { return WithLine(t, 304, "3.,,3277E-02"); },
     "B_SPCTL.dat, line 304: expected the air-kerma sum, found an empty field at column 4", nullptr},
    {"parameters with a second comma and more", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 1, "80.,,junk 999"); },
     "B2F.dat, line 1: expected the tube voltage (kV), found an empty field at column 5",
     "B2F.dat, line 1: expected the tube voltage (kV), found an empty field at column 5"},
    {"parameters with a comma before the value", "B2F.dat",
     [](const std::string& t) { return WithLine(t, 2, " ,16.0"); },
     "B2F.dat, line 2: expected the target angle (degrees), found an empty field at column 2",
     "B2F.dat, line 2: expected the target angle (degrees), found an empty field at column 2"},
    {"result row with a second comma after its values", "Result.dat",
     [](const std::string& t) { return WithLine(t, 2, LineOf(t, 2) + ",,junk 1 2 3"); }, nullptr,
     "Result.dat, line 2: expected 151 grid values of the photon fluence block, found an empty field at "
     "column 1663"},
    {"result cell beyond single precision", "Result.dat",
     [](const std::string& t) { return WithResultValue(t, 233, 76, " 0.999E+308"); }, nullptr,
     "Result.dat, line 233: value 76 of the row, 9.99E+307, is larger than any value a calculation writes"},
    {"negative reference value", "Result.dat",
     [](const std::string& t) { return WithLine(t, 78, "-0.10000E+01"); }, nullptr,
     "Result.dat, line 78: the reference value -1 is outside what a calculation writes"},
    {"reference value beyond single precision", "Result.dat",
     [](const std::string& t) { return WithLine(t, 1, "0.10000E+40"); }, nullptr,
     "Result.dat, line 1: the reference value 1E+39 is outside what a calculation writes"},
    {"table giving a negative half-value layer", "MUs-OV.dat", TableWithANegativeHalfValueLayer,
     "the beam-axis half-value layer is -", nullptr},
    {"table is a folder", "MUs-OV.dat", nullptr, "MUs-OV.dat: is a folder, not a file",
     "MUs-OV.dat: is a folder, not a file"},
    {"parameters are a folder", "B2F.dat", nullptr, "B2F.dat: is a folder, not a file",
     "B2F.dat: is a folder, not a file"},
    {"beam-axis summary is a folder", "Beam_Axis.dat", nullptr, nullptr,
     "Beam_Axis.dat: is a folder, not a file"},
};

// The front end's reader of `file`, run for its refusal.
void ReadAsTheFrontEnd(const std::string& file, const std::string& path) {
  // The file's name picks the reader; a name that matches none reads nothing and throws nothing,
  // so the caller reports that the front end read the file.
  if (file == kAttenuationTableFile) ReadAttenuationTableFree(path);
  if (file == kRunParametersFile) ReadRunParametersFree(path);
  if (file == kBeamAxisSummaryFile) ReadBeamAxisSummary(path);
  if (file == kFieldResultFile) ReadFieldResult(path);
}

// Files are written and read through the engine fixture's helpers in its folder `dir_`, and the
// engine is run there too.
class DamagedInputs : public test::EngineProcess {
 protected:
  // Two spectrum lines (50 and 100 keV), earlier results as the front end last loaded them.
  void PutGoodFolder() const {
    PutSingleLineInputs();
    // Bins 100 and 200 hold the two spectrum lines; every other bin stays 0.
    BinArray<double> relative{};
    relative[100] = 1.0;
    relative[200] = 0.5;
    Put("B_SPCTL.dat", FormatBeamSpectrum(relative, 2.5, 3.75, 250.0, 4.0));
    BinArray<float> axis{};
    axis[100] = 1.0f;
    Put(kBeamAxisSummaryFile, FormatBeamAxisSummary(axis, 2.5f, 0.3f));
    // Every grid cell and reference value is 1, so the undamaged Result.dat passes the checks for
    // negative, zero and oversized values that the damaged cases trip.
    auto result = std::make_unique<FieldResult>();
    for (auto& grid : result->grid)
      for (auto& column : grid) column.fill(1.0f);
    for (float& reference : result->reference) reference = 1.0f;
    Put(kFieldResultFile, FormatFieldResult(*result));
  }
};

TEST_F(DamagedInputs, AreRefusedByBothProgramsAndChangeNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The folder is rebuilt for each case because the previous case damaged one of its files and
    // then removed it.
    PutGoodFolder();
    // Snapshots of the earlier results: a refused engine run must leave both of them byte for byte
    // as they were.
    const std::string axisBefore = Text(kBeamAxisSummaryFile), resultBefore = Text(kFieldResultFile);
    const fs::path damaged = dir_ / c.file;
    // A case with no damage function puts a folder where the file was, under the same name.
    if (c.damage) {
      Put(c.file, c.damage(Text(c.file)));
    } else {
      fs::remove(damaged);
      fs::create_directory(damaged);
    }

    // Only cases with an engine message run the engine; a refusal must end with status 1 and
    // without the notice that the calculation finished.
    if (c.engineMessage) {
      const test::RunOutcome run = Run("\n");
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_NE(run.err.find(c.engineMessage), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find("The calculation has finished"), std::string::npos);
    }
    // The file the case itself damaged is not compared, since it differs from its snapshot by the
    // damage.
    if (std::string(c.file) != kBeamAxisSummaryFile) {
      EXPECT_EQ(Text(kBeamAxisSummaryFile), axisBefore);
    }
    if (std::string(c.file) != kFieldResultFile) {
      EXPECT_EQ(Text(kFieldResultFile), resultBefore);
    }

    if (c.frontEndMessage) {
      // Only a FileError counts as a refusal; any other exception leaves this block and fails the
      // test.
      try {
        ReadAsTheFrontEnd(c.file, damaged.string());
        ADD_FAILURE() << "the front end read the damaged file";
      } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.frontEndMessage), std::string::npos) << e.what();
      }
    }
    // remove_all takes away either the damaged file or the folder that replaced it.
    fs::remove_all(damaged);
  }
}

// Without damage the same folder runs: the table above fails only by its damage.
TEST_F(DamagedInputs, TheUndamagedFolderRuns) {
  // A clean run of this exact folder shows that each refusal above comes from that case's damage
  // and not from the folder itself.
  PutGoodFolder();
  const test::RunOutcome run = Run("\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Each of the four files the front end reads here must load without throwing.
  for (const char* file : {kAttenuationTableFile, kRunParametersFile, kBeamAxisSummaryFile, kFieldResultFile})
    EXPECT_NO_THROW(ReadAsTheFrontEnd(file, (dir_ / file).string())) << file;
}

// A FIFO, a link to an endless device and a file larger than any valid one in place of each input:
// every reader refuses at once, naming the file, rather than wait for a writer or read until memory
// runs out. Each program runs under a time limit, so a reader that waits fails the test.
enum class Special { kFifo, kZeroLink, kHuge };

struct SpecialFile {
  const char* name;
  Special kind;
  const char* message;  // after "<file>"
};

// 8388608 is 8 × 1024 × 1024, the limit that the huge file passes by one byte.
const SpecialFile kSpecialFiles[] = {
    {"FIFO", Special::kFifo, ": is a FIFO (named pipe), not a file"},
    {"link to /dev/zero", Special::kZeroLink, ": is a device, not a file"},
    {"file of 8 MiB and one byte", Special::kHuge, ": is larger than 8388608 bytes"},
};

void PutSpecial(const fs::path& path, Special kind) {
  std::error_code none;
  // The error_code form does not throw when the file is missing; the time is put back only when it
  // was read, and only for the huge file.
  const fs::file_time_type written = fs::last_write_time(path, none);  // kept: the results stay current
  fs::remove_all(path);
  if (kind == Special::kFifo) {
    // ASSERT_EQ returns from PutSpecial only, and the test goes on without the FIFO.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  }
  // A link to a device that never ends its data: a reader that follows it and reads to the end
  // would never stop.
  if (kind == Special::kZeroLink) fs::create_symlink("/dev/zero", path);
  if (kind == Special::kHuge) {
    // The temporary stream creates an empty file and closes it at the end of the statement, before
    // resize_file grows it.
    std::ofstream{path};
    fs::resize_file(path, kMaxReadBytes + 1);  // sparse: no disk space taken
    if (!none) fs::last_write_time(path, written);
  }
}

// `read` run in a child process, which ends within 20 s and 2 GiB: the message of what it threw,
// "read it" when it threw nothing, "stopped by signal N" when it waited or ran out of memory.
std::string RefusalInChild(const std::function<void()>& read) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  // In the child: it closes its copy of the read end, and SIGALRM ends it after 20 s if the reader
  // is still waiting.
  if (child == 0) {
    close(pipeEnds[0]);
    alarm(20);
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer's shadow memory needs far more address space
    // 2 << 30 is 2 GiB of address space, so a reader that tries to take all memory fails in the
    // child, never in the test process.
    const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    std::string what = "read it";
    try {
      read();
    } catch (const std::exception& e) {
      what = e.what();
    }
    // The child sends its message once, in a single write, and the parent collects it before it
    // waits for the child.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], what.data(), what.size());
    // _exit ends the child without exit handlers or a flush of the stdio buffers it inherited from
    // the test process.
    _exit(0);
  }
  // The parent closes its write end so that read returns 0 once the child's copy is closed when it
  // ends.
  close(pipeEnds[1]);
  std::string what;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) what.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A signal outranks whatever was read: a child that alarm ended has written nothing, so `what`
  // would be empty.
  return WIFSIGNALED(status) ? "stopped by signal " + std::to_string(WTERMSIG(status)) : what;
}

struct SpecialReader {
  const char* name;
  std::string command;                             // run in the folder; empty: `inProcess` instead
  // Used only when `command` is empty; it receives the folder and runs under RefusalInChild.
  std::function<void(const fs::path&)> inProcess;  // run in a child process with the folder's path
  std::vector<const char*> files;
};

// timeout sends TERM after 20 s and KILL 2 s later, and ends with status 124 when time runs out,
// which the test checks; English is forced so the messages match.
std::string Tool(const char* program, const std::string& arguments = "") {
  return "ORVANE_LANGUAGE=en timeout -k 2 20 '" + std::string(program) + "' " + arguments;
}

TEST_F(DamagedInputs, SpecialFilesAreRefusedByEveryReaderAtOnce) {
  const std::vector<SpecialReader> readers = {
      {"Orvane-Calc",
       Tool(ORVANE_ENGINE),
       nullptr,
       {kAttenuationTableFile, kBeamSpectrumFile, kRunParametersFile, kRunLockFile}},
      {"orvane-prepare", Tool(ORVANE_PREPARE, "80 12"), nullptr, {kAttenuationTableFile, kRunLockFile}},
      {"orvane-series",
       Tool(ORVANE_SERIES, "--kv 80 --output s.csv"),
       nullptr,
       {kAttenuationTableFile, kTubeCalibrationFile}},
#ifdef ORVANE_EXPORT
      {"orvane-export",
       Tool(ORVANE_EXPORT, "--field f.csv"),
       nullptr,
       {kFieldResultFile, kRunParametersFile, kBeamAxisSummaryFile, kRunLockFile, kTubeCalibrationFile}},
#endif
      {"the front end's loader",
       "",
       [](const fs::path& folder) {
         // The loader reads a whole run from the folder; only its Result.dat is replaced here.
         LoadedRun run;
         ReadRun(run, folder.string());
       },
       {kFieldResultFile}},
      {"the typical-output table's reader",
       "",
       [](const fs::path& folder) { ReadTypicalOutputs((folder / kTypicalOutputFile).string()); },
       {kTypicalOutputFile}},
  };
  for (const SpecialReader& reader : readers) {
    for (const char* file : reader.files) {
      for (const SpecialFile& special : kSpecialFiles) {
        if (special.kind == Special::kHuge && std::string(file) == kRunLockFile) continue;  // never read
        SCOPED_TRACE(std::string(reader.name) + ", " + file + " a " + special.name);
        // A fresh good folder each pass, so only `file` is special and every other input is sound.
        PutGoodFolder();
        PutSpecial(dir_ / file, special.kind);
        std::string message;
        // In-process readers run in a child, so a reader that blocks or exhausts memory ends the
        // child, not the test.
        if (reader.command.empty()) {
          message = RefusalInChild([&] { reader.inProcess(dir_); });
        } else {
          const test::Outcome run = test::RunIn(dir_, reader.command);
          EXPECT_NE(run.status, 124) << "it waited";
          // A calibration that cannot be used may leave the absolute figures out; every other input ends the
          // run.
          if (std::string(file) != kTubeCalibrationFile) {
            EXPECT_NE(run.status, 0);
          }
          message = run.err;
        }
        EXPECT_NE(message.find(file + std::string(special.message)), std::string::npos) << message;
        // The FIFO, link or huge file is removed before the next pass, which rebuilds the folder.
        fs::remove_all(dir_ / file);
      }
    }
  }
}

}  // namespace
}  // namespace orvane
