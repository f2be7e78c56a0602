#include "language.h"

#include <atomic>
#include <cstdlib>

namespace orvane {
namespace {

// The front end's choice once made; -1 while the environment decides.
std::atomic<int> chosenLanguage{-1};

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A locale name such as "ja_JP.UTF-8", "en", "C.UTF-8" or "de_DE@euro".
Language LanguageOfLocaleName(std::string_view name) {
  if (name.empty() || StartsWith(name, "ja") || name == "POSIX" || name == "C" || StartsWith(name, "C.")) {
    return Language::Japanese;
  }
  return Language::English;
}

}  // namespace

Language LanguageFromLocale(std::string_view languageList, std::string_view lcAll,
                            std::string_view lcMessages, std::string_view lang) {
  while (!languageList.empty()) {
    const std::size_t colon = languageList.find(':');
    const std::string_view entry = languageList.substr(0, colon);
    if (StartsWith(entry, "ja")) return Language::Japanese;
    if (StartsWith(entry, "en")) return Language::English;
    languageList = colon == std::string_view::npos ? std::string_view() : languageList.substr(colon + 1);
  }
  for (std::string_view name : {lcAll, lcMessages, lang}) {
    if (!name.empty()) return LanguageOfLocaleName(name);
  }
  return Language::Japanese;
}

Language CurrentLanguage() {
  const int chosen = chosenLanguage.load(std::memory_order_relaxed);
  if (chosen >= 0) return static_cast<Language>(chosen);
  const std::string_view exported = Variable(kLanguageVariable);
  if (exported == "ja") return Language::Japanese;
  if (exported == "en") return Language::English;
  return LanguageFromLocale(Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"),
                            Variable("LANG"));
}

void SetLanguage(Language language) {
  chosenLanguage.store(static_cast<int>(language), std::memory_order_relaxed);
  setenv(kLanguageVariable, std::string(LanguageCode(language)).c_str(), 1);
}

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ja"; }

std::string_view Text(const Bilingual& text, Language language) {
  return language == Language::English ? text.en : text.ja;
}

std::string_view Text(const Bilingual& text) { return Text(text, CurrentLanguage()); }

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
    if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
      std::size_t index = 0;
      bool digits = true;
      for (std::size_t k = i + 1; k < close; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9') digits = false;
        index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
      }
      if (digits && index >= 1 && index <= arguments.size()) {
        out += *(arguments.begin() + (index - 1));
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
