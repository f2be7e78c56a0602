/*
 * Declares the options, flags and arguments of a program, then reads a whole command line against
 * them. Option, Flag, Arguments, VersionLine and AfterMistake only record what they are given, so
 * they must all run before Parse. Parse hands the list to Read, which walks it once: it passes
 * each value to its handler, sets flags, and throws UsageError at the first mistake. Parse turns
 * that error into Mistake's printout and kUsageStatus. Handlers for earlier arguments will already
 * have run by then. Help and version are acted on only after the whole line has been read without
 * a mistake.
 */
#include "command_line.h"

#include <cstdio>
#include <utility>

#include "orvane_version.h"

namespace orvane {
namespace {

// substr clamps to the text's length, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "-" (standard output), a negative number and any word without a leading dash are arguments, not options.
bool IsOption(std::string_view argument) {
  // A lone "-" is too short to be an option. "-5" and "-.5" fail the check on the second
  // character, so both stay arguments.
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(next == '.' || (next >= '0' && next <= '9'));
}

void Print(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

}  // namespace

// versionLine_ reads program_, which is declared before it in the class and so is already moved in
// when this initialiser runs.
CommandLine::CommandLine(std::string program, std::function<std::string()> usage)
    : program_(std::move(program)),
      usage_(std::move(usage)),
      versionLine_(program_ + " (Orvane) " + kVersion) {}

// Declarations are kept in order, and Find returns the first whose name matches, so a repeated
// name is handled by its first declaration.
CommandLine& CommandLine::Option(std::string_view name, std::function<void(const std::string&)> take) {
  declared_.push_back({std::string(name), std::move(take), nullptr});
  return *this;
}

CommandLine& CommandLine::Option(std::string_view name, std::string& value) {
  // The lambda holds a reference to `value`, which must outlive every Parse; each occurrence
  // overwrites it, so the last one wins.
  return Option(name, [&value](const std::string& v) { value = v; });
}

CommandLine& CommandLine::Flag(std::string_view name, bool& given) {
  // A flag has no handler; Read tells it apart by the empty `take` and only ever sets `given` to
  // true, never back to false.
  declared_.push_back({std::string(name), nullptr, &given});
  return *this;
}

CommandLine& CommandLine::Arguments(int most, std::function<void(int, const std::string&)> take,
                                    Bilingual tooMany) {
  // mostArguments_ starts at 0, so without a call here any non-option argument is refused before
  // the empty takeArgument_ could be called.
  mostArguments_ = most;
  takeArgument_ = std::move(take);
  tooMany_ = tooMany;
  return *this;
}

CommandLine& CommandLine::VersionLine(std::string line) {
  versionLine_ = std::move(line);
  return *this;
}

CommandLine& CommandLine::AfterMistake(Bilingual note) {
  afterMistake_ = note;
  return *this;
}

std::string CommandLine::UnknownOption(std::string_view option) {
  return Text({"知らないオプションです: {1}", "unknown option {1}"}, {option});
}

std::string CommandLine::UnexpectedArgument(std::string_view argument, std::string_view why) {
  // The argument sits inside quote marks in both patterns, so Text shows it through VisibleText;
  // an empty `why` leaves out the second sentence.
  if (why.empty()) return Text({"余分な引数があります: '{1}'", "unexpected argument '{1}'"}, {argument});
  return Text({"余分な引数があります: '{1}'。{2}", "unexpected argument '{1}'; {2}"}, {argument, why});
}

std::string CommandLine::NeedsValue(std::string_view option) {
  return Text({"{1} に値がありません", "{1} needs a value"}, {option});
}

std::string CommandLine::TakesNoValue(std::string_view option) {
  return Text({"{1} には値を付けません", "{1} takes no value"}, {option});
}

const CommandLine::Declared* CommandLine::Find(std::string_view name) const {
  for (const Declared& option : declared_)
    if (option.name == name) return &option;
  return nullptr;
}

void CommandLine::Read(const std::vector<std::string>& arguments, bool& help, bool& version) {
  int taken = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // --help, -h and --version are matched before IsOption, so they need no declaration and may
    // appear any number of times.
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (!IsOption(argument)) {
      // The (taken + 1)th argument beyond `most` is refused; with most = 2, the third argument
      // throws and the first two have already been taken.
      if (taken >= mostArguments_) throw UsageError(UnexpectedArgument(argument, Text(tooMany_)));
      takeArgument_(taken++, argument);
    } else {
      // Only a "--" option can carry "=VALUE". For "--output=a.txt", equals is 8 and name is
      // "--output"; "-o=x" keeps its whole text as its name and is reported as unknown.
      const size_t equals = StartsWith(argument, "--") ? argument.find('=') : std::string::npos;
      const std::string name = argument.substr(0, equals);
      // Help and version were matched exactly above, so reaching here with those names means they
      // carried "=...".
      if (name == "--help" || name == "--version") throw UsageError(TakesNoValue(name));
      const Declared* option = Find(name);
      if (!option) throw UsageError(UnknownOption(name));
      if (!option->take) {
        if (equals != std::string::npos) throw UsageError(TakesNoValue(name));
        *option->given = true;
        continue;
      }
      std::string value;
      // The value comes after '=' or, failing that, from the next argument unless it starts with
      // "--". "--kv -5" and "--output -" therefore take "-5" and "-". "--output --flag" and
      // "--output=" both end with an empty value and are refused.
      if (equals != std::string::npos)
        value = argument.substr(equals + 1);
      else if (i + 1 < arguments.size() && !StartsWith(arguments[i + 1], "--"))
        value = arguments[++i];
      if (value.empty()) throw UsageError(NeedsValue(name));
      option->take(value);
    }
  }
}

int CommandLine::Mistake(const std::string& message) const {
  // Produces "program: message", then optionally "program: note", a blank line and the usage, all
  // on standard error.
  std::string text = program_ + ": " + message + "\n";
  if (afterMistake_) text += program_ + ": " + std::string(Text(*afterMistake_)) + "\n";
  Print(stderr, text + "\n" + usage_());
  return kUsageStatus;
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& arguments) {
  bool help = false, version = false;
  try {
    Read(arguments, help, version);
  } catch (const UsageError& e) {
    return Mistake(e.what());
  }
  // Help is checked first, so a line holding both --help and --version prints only the usage.
  if (help) {
    Print(stdout, usage_());
    return 0;
  }
  if (version) {
    Print(stdout, versionLine_ + "\n");
    return 0;
  }
  return std::nullopt;
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  // argv[0] is the program's own name and is skipped; with argc 0 both ends are argv, giving an
  // empty list.
  return Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)));
}

std::optional<int> CommandLine::AnswerHelpOrVersion(const std::vector<std::string>& arguments) {
  // All arguments are searched for help before any for version, so help wins wherever each stands;
  // nothing else is checked and no mistake is reported.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      Print(stdout, usage_());
      return 0;
    }
  }
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      Print(stdout, versionLine_ + "\n");
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace orvane
