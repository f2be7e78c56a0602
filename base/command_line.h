#pragma once
// The command line of every Orvane program, read the same way and refused with the same words in
// both languages: options "--name VALUE" or "--name=VALUE", flags "--name", arguments that are not
// options, "--help" (or "-h") and "--version". A command line with a mistake is refused as a whole,
// whatever else it holds: the program prints what is wrong and its usage on standard error and ends
// with kUsageStatus, before it reads or writes any file.
//
//   CommandLine line("orvane-series", Usage);
//   line.Option("--kv", [&](const std::string& v) { request.kvTexts = Voltages(v); });
//   line.Option("--output", request.output);
//   if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "language.h"

namespace orvane {

inline constexpr int kUsageStatus = 2;                    // a mistake on the command line
inline constexpr int kRefusedStatus = 1;                  // conditions, files or results refused
inline constexpr std::string_view kStandardOutput = "-";  // as a file name: standard output

// A value of the wrong form, thrown by an option's reader with a message in the current language;
// the command line is then refused as a mistake.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandLine {
 public:
  // `program` names the program in its messages; `usage` gives the text --help prints.
  CommandLine(std::string program, std::function<std::string()> usage);

  // An option with a value, handed to `take` (which may throw UsageError) in the order given.
  CommandLine& Option(std::string_view name, std::function<void(const std::string& value)> take);
  // An option whose value is kept as it is.
  CommandLine& Option(std::string_view name, std::string& value);
  // An option without a value.
  CommandLine& Flag(std::string_view name, bool& given);
  // Up to `most` arguments that are not options, handed to `take` with their index from 0; a further
  // one is a mistake, and `tooMany` says why (as "there are at most five conditions").
  CommandLine& Arguments(int most, std::function<void(int index, const std::string& argument)> take,
                         Bilingual tooMany);
  // The line --version prints (without its newline); by default "<program> (Orvane) <version>".
  CommandLine& VersionLine(std::string line);
  // A sentence printed on its own line after every mistake (as "Nothing was calculated.").
  CommandLine& AfterMistake(Bilingual note);

  // Reads the arguments. Returns the status to end with at once: 0 after printing the help or the
  // version, kUsageStatus after a mistake (printed). Returns nothing when the program is to run.
  std::optional<int> Parse(int argc, const char* const* argv);
  std::optional<int> Parse(const std::vector<std::string>& arguments);

  // Only --help, -h and --version, wherever they stand, for a program whose other arguments are read
  // later by someone else (the toolkit's own options): 0 after printing, else nothing.
  std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments);

  // Prints a mistake found after Parse (as two options that exclude each other) as Parse prints its own;
  // returns kUsageStatus.
  int Mistake(const std::string& message) const;

  // The message of each mistake, in the current language.
  static std::string UnknownOption(std::string_view option);
  static std::string UnexpectedArgument(std::string_view argument, std::string_view why = {});
  static std::string NeedsValue(std::string_view option);
  static std::string TakesNoValue(std::string_view option);

 private:
  struct Declared {
    std::string name;
    std::function<void(const std::string&)> take;  // empty for a flag
    bool* given = nullptr;
  };
  const Declared* Find(std::string_view name) const;
  void Read(const std::vector<std::string>& arguments, bool& help, bool& version);

  std::string program_;
  std::function<std::string()> usage_;
  std::string versionLine_;
  std::vector<Declared> declared_;
  int mostArguments_ = 0;
  std::function<void(int, const std::string&)> takeArgument_;
  Bilingual tooMany_{};
  std::optional<Bilingual> afterMistake_;
};

}  // namespace orvane
