/*
 * Decides which of the two languages to speak and fills in bilingual texts. CurrentLanguage
 * resolves in order: the choice SetLanguage stored in chosenLanguage, then ORVANE_LANGUAGE, then
 * the locale variables. SetLanguage both stores the choice and exports it so processes started
 * afterwards inherit it. Text picks one half of a Bilingual. Fill replaces numbered placeholders
 * and runs each quoted argument through VisibleText.
 */
#include "language.h"

#include <atomic>
#include <cstdlib>

namespace orvane {
namespace {

// The front end's choice once made; -1 while the environment decides.
std::atomic<int> chosenLanguage{-1};

std::string_view Variable(const char* name) {
  // An unset variable and one set to the empty string both read as an empty view.
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A locale name such as "ja_JP.UTF-8", "en", "C.UTF-8" or "de_DE@euro".
Language LanguageOfLocaleName(std::string_view name) {
  // "C.UTF-8" counts as Japanese like "C"; "de_DE@euro" falls through to English.
  if (name.empty() || StartsWith(name, "ja") || name == "POSIX" || name == "C" || StartsWith(name, "C.")) {
    return Language::Japanese;
  }
  return Language::English;
}

}  // namespace

Language LanguageFromLocale(std::string_view languageList, std::string_view lcAll,
                            std::string_view lcMessages, std::string_view lang) {
  // Each colon-separated LANGUAGE entry is tried in turn, and entries naming neither language are
  // skipped: "de:en_US:ja" gives English from its second entry. A list with no ja or en entry
  // falls through to the other variables.
  while (!languageList.empty()) {
    const std::size_t colon = languageList.find(':');
    const std::string_view entry = languageList.substr(0, colon);
    if (StartsWith(entry, "ja")) return Language::Japanese;
    if (StartsWith(entry, "en")) return Language::English;
    languageList = colon == std::string_view::npos ? std::string_view() : languageList.substr(colon + 1);
  }
  // Only the first non-empty variable decides, even when it names neither language: LC_ALL "" with
  // LANG "en_US.UTF-8" gives English.
  for (std::string_view name : {lcAll, lcMessages, lang}) {
    if (!name.empty()) return LanguageOfLocaleName(name);
  }
  return Language::Japanese;
}

Language CurrentLanguage() {
  // Relaxed ordering is enough because only the stored value is read; SetLanguage is to be called
  // before other threads read it.
  const int chosen = chosenLanguage.load(std::memory_order_relaxed);
  if (chosen >= 0) return static_cast<Language>(chosen);
  const std::string_view exported = Variable(kLanguageVariable);
  // Any other value of ORVANE_LANGUAGE, including an empty one, is ignored, and the locale
  // decides.
  if (exported == "ja") return Language::Japanese;
  if (exported == "en") return Language::English;
  return LanguageFromLocale(Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"),
                            Variable("LANG"));
}

void SetLanguage(Language language) {
  chosenLanguage.store(static_cast<int>(language), std::memory_order_relaxed);
  // The last argument 1 makes setenv overwrite an earlier export, so child processes see the
  // latest choice.
  setenv(kLanguageVariable, std::string(LanguageCode(language)).c_str(), 1);
}

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ja"; }

std::string_view Text(const Bilingual& text, Language language) {
  return language == Language::English ? text.en : text.ja;
}

std::string_view Text(const Bilingual& text) { return Text(text, CurrentLanguage()); }

std::string VisibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      // The high and low nibbles give two hex digits: ESC (0x1b) becomes "\x1b".
      out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {  // U+0080..U+009F in UTF-8
      out.append("\\u00").append(1, kHex[next >> 4]).append(1, kHex[next & 15]);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {
// True when the placeholder at `at` stands right after an opening quote mark.
bool Quoted(std::string_view pattern, std::size_t at) {
  // Only the mark immediately before '{' is checked; the closing mark is not looked at.
  const std::string_view before = pattern.substr(0, at);
  for (std::string_view mark : {"'", "\"", "「", "“"})
    if (before.size() >= mark.size() && before.substr(before.size() - mark.size()) == mark) return true;
  return false;
}
}  // namespace

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    // A placeholder has one or two characters between its braces, since close - i is at most 3;
    // "{}" fails close > i + 1.
    if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
      std::size_t index = 0;
      bool digits = true;
      for (std::size_t k = i + 1; k < close; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9') digits = false;
        // The index is built even from non-digits, but the digits check discards it then.
        index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
      }
      // A placeholder whose index is out of range, such as "{3}" with two arguments, or that holds
      // non-digits, is copied literally one character at a time. Inserted arguments are never
      // rescanned, so a "{1}" inside one stays as it is.
      if (digits && index >= 1 && index <= arguments.size()) {
        const std::string_view argument = *(arguments.begin() + (index - 1));
        if (Quoted(pattern, i))
          out += VisibleText(argument);
        else
          out += argument;
        // The loop's ++i then steps past the closing brace.
        i = close;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string Text(const Bilingual& text, std::initializer_list<std::string_view> arguments) {
  return Fill(Text(text), arguments);
}

}  // namespace orvane
