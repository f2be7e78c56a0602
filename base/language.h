#pragma once
// The language every part of Orvane speaks: Japanese (the language the forms are laid out in) or
// English. The front end chooses it and exports the choice in ORVANE_LANGUAGE, so the engine and the
// tools it starts speak the same; a program started on its own follows the user's locale.
#include <initializer_list>
#include <string>
#include <string_view>

namespace orvane {

enum class Language { Japanese, English };

inline constexpr const char* kLanguageVariable = "ORVANE_LANGUAGE";  // "ja" or "en"

// ORVANE_LANGUAGE when set to "ja" or "en", else the locale rule of LanguageFromLocale.
Language CurrentLanguage();

// The front end's choice: used from now on in this process and exported as ORVANE_LANGUAGE for the
// processes it starts. Call it from the main thread before other threads read the language.
void SetLanguage(Language language);

// The locale rule on the variables LANGUAGE, LC_ALL, LC_MESSAGES and LANG (empty when unset): the
// first entry of LANGUAGE that names Japanese or English decides, else the first of the others that
// is set. "en..." is English; "ja...", "C", "POSIX" or nothing is Japanese; any other language is
// English, the closer of the two to most readers.
Language LanguageFromLocale(std::string_view languageList, std::string_view lcAll,
                            std::string_view lcMessages, std::string_view lang);

// "ja" or "en".
std::string_view LanguageCode(Language language);

// One text in both languages, side by side where it is used.
struct Bilingual {
  std::string_view ja, en;
};

// The text in the current language.
std::string_view Text(const Bilingual& text);

// Text the user typed or a file held, as a message quotes it: control characters (C0, DEL, C1) shown
// as escapes ("\t", "\n", "\r", "\x00", "\u0085"), so a NUL cannot cut a message short and an escape
// sequence cannot drive the terminal; everything else is kept as it is.
std::string VisibleText(std::string_view text);

// The text in the current language with "{1}", "{2}", ... replaced by the arguments, so each language
// keeps its own word order: Text({"{1} の {2} 行目", "{1}, line {2}"}, {file, "3"}). An argument that
// the text quotes ('{1}', "{1}", 「{1}」, “{1}”) is what a user typed or a file held: it goes in as
// VisibleText.
std::string Text(const Bilingual& text, std::initializer_list<std::string_view> arguments);

// The same for a given language.
std::string_view Text(const Bilingual& text, Language language);
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace orvane
