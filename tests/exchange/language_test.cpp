/*
 * Checks how the program picks Japanese or English and fills in its messages. It covers the locale
 * variables' order of precedence, an exported choice that wins over them, text chosen per language
 * with numbered slots filled, control characters shown inside quotes, and file errors in both
 * languages. SetLanguage and the environment are process-wide, so each test sets what it relies
 * on, and the tests that switch language set a known one again before ending.
 */
#include "language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "file_error.h"
#include "text_file.h"

namespace orvane {
namespace {

// Empty strings stand for unset variables. LANGUAGE decides first, then LC_ALL, LC_MESSAGES and
// LANG; C, POSIX and nothing set give Japanese, and any other language gives English. A LANGUAGE
// list is decided by its first entry naming ja or en, and a list naming neither falls through, so
// "de:ja:en" gives Japanese over an English LANG.
TEST(LanguageTest, LocaleRule) {
  struct Case {
    const char* name;
    const char* languageList;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const Case cases[] = {
      {"nothing set", "", "", "", "", Language::Japanese},
      {"Japanese LANG", "", "", "", "ja_JP.UTF-8", Language::Japanese},
      {"English LANG", "", "", "", "en_US.UTF-8", Language::English},
      {"C locale", "", "", "", "C", Language::Japanese},
      {"C.UTF-8 locale", "", "", "", "C.UTF-8", Language::Japanese},
      {"POSIX locale", "", "POSIX", "", "", Language::Japanese},
      {"other language", "", "", "", "de_DE.UTF-8", Language::English},
      {"LC_ALL before LANG", "", "en_GB.UTF-8", "", "ja_JP.UTF-8", Language::English},
      {"LC_MESSAGES before LANG", "", "", "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
      {"LC_ALL before LC_MESSAGES", "", "ja_JP.UTF-8", "en_US.UTF-8", "", Language::Japanese},
      {"LANGUAGE before all", "en", "ja_JP.UTF-8", "", "", Language::English},
      {"first known entry of LANGUAGE", "de:ja:en", "", "", "en_US.UTF-8", Language::Japanese},
      {"LANGUAGE naming neither", "de:fr", "", "", "ja_JP.UTF-8", Language::Japanese},
      {"empty entries of LANGUAGE", "::en", "", "", "", Language::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The values are passed in directly, so this table touches no environment variable.
    EXPECT_EQ(LanguageFromLocale(c.languageList, c.lcAll, c.lcMessages, c.lang), c.expected);
  }
}

TEST(LanguageTest, TheExportedChoiceWinsOverTheLocaleAndSetLanguageExportsIt) {
  // LANG is set to Japanese and the other locale variables are cleared, so only the exported
  // variable can make the answer English.
  setenv("LANG", "ja_JP.UTF-8", 1);
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv(kLanguageVariable, "en", 1);
  EXPECT_EQ(CurrentLanguage(), Language::English);
  setenv(kLanguageVariable, "xx", 1);
  EXPECT_EQ(CurrentLanguage(), Language::Japanese) << "an unknown value leaves the locale to decide";
  unsetenv(kLanguageVariable);
  EXPECT_EQ(CurrentLanguage(), Language::Japanese);

  // SetLanguage also writes the variable, so a process started afterwards inherits the choice.
  SetLanguage(Language::English);
  EXPECT_EQ(CurrentLanguage(), Language::English);
  EXPECT_STREQ(std::getenv(kLanguageVariable), "en") << "the engine started from here must follow";
  SetLanguage(Language::Japanese);
  EXPECT_EQ(CurrentLanguage(), Language::Japanese);
  EXPECT_STREQ(std::getenv(kLanguageVariable), "ja");
}

TEST(LanguageTest, TextIsChosenAndFilledInEachLanguagesOwnOrder) {
  // The Japanese pattern comes first and the English second; each places the same numbered slots
  // in its own word order.
  constexpr Bilingual kLine{"{1} の {2} 行目: {3}", "{1}, line {2}: {3}"};
  // Given a language and no arguments, Text returns that language's pattern with its slots
  // unfilled.
  EXPECT_EQ(Text(kLine, Language::English), "{1}, line {2}: {3}");
  SetLanguage(Language::Japanese);
  EXPECT_EQ(Text(kLine, {"B2F.dat", "3", "数値がありません"}), "B2F.dat の 3 行目: 数値がありません");
  SetLanguage(Language::English);
  EXPECT_EQ(Text(kLine, {"B2F.dat", "3", "no number"}), "B2F.dat, line 3: no number");

  struct Case {
    const char* name;
    const char* pattern;
    const char* first;
    const char* second;
    const char* expected;
  };
  // Only {n} with n from 1 to the number of arguments is filled. Anything else stays as typed, and
  // text put into a slot is not scanned again.
  const Case cases[] = {
      {"argument twice, out of order", "{2}-{1}-{2}", "a", "b", "b-a-b"},
      {"index beyond the arguments kept as typed", "{3}", "a", "b", "{3}"},
      {"not an index kept as typed", "{x} {} {0}", "a", "b", "{x} {} {0}"},
      {"braces inside an argument not filled again", "{1}", "{2}", "b", "{2}"},
      {"unclosed brace", "50 {1", "a", "b", "50 {1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fill(c.pattern, {c.first, c.second}), c.expected);
  }
  SetLanguage(Language::Japanese);
}

// A quoted text shows its control characters, so a NUL cannot end the message on a terminal and an
// escape sequence cannot drive it; unquoted arguments (names, numbers) and other characters stay as given.
TEST(LanguageTest, QuotedTextShowsItsControlCharacters) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string pattern, argument, expected;
  };
  const Case cases[] = {
      {"NUL inside", "found '{1}' here", "80\0kV"s, "found '80\\x00kV' here"},
      {"tab, line ends", "holds \"{1}\"", "a\tb\r\n", "holds \"a\\tb\\r\\n\""},
      {"terminal escape and DEL", "「{1}」", "\x1b[2J\x7f", "「\\x1b[2J\\x7f」"},
      {"C1 control in UTF-8", "“{1}”",
       "a\xc2\x85"
       "b",
       "“a\\u0085b”"},
      {"Japanese and full-width kept", "'{1}'", "－５ｍｍ µGy", "'－５ｍｍ µGy'"},
      {"unquoted argument as given", "{1}: line 3", "a\tb", "a\tb: line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fill(c.pattern, {c.argument}), c.expected);
  }
}

// A file problem in Japanese names the file and the line as the English one does.
TEST(LanguageTest, FileProblemsInJapanese) {
  SetLanguage(Language::Japanese);
  EXPECT_STREQ(FileError("B2F.dat", 3, "数値がありません").what(), "B2F.dat の 3 行目: 数値がありません");
  // The message for a file that cannot be opened names only the file, not the folder path it was
  // opened from.
  try {
    ReadLines("no-such-folder/B2F.dat");
    FAIL() << "a missing file was read";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "B2F.dat: ファイルを開けません");
  }
  SetLanguage(Language::English);
  EXPECT_STREQ(FileError("B2F.dat", 3, "no number").what(), "B2F.dat, line 3: no number");
}

}  // namespace
}  // namespace orvane
