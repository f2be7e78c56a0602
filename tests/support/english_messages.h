#pragma once
// Checks messages in English whatever language the test starts in; the language before comes back after.
#include "language.h"

namespace orvane::test {

class EnglishMessages {
 public:
  EnglishMessages() { SetLanguage(Language::English); }
  ~EnglishMessages() { SetLanguage(previous_); }
  EnglishMessages(const EnglishMessages&) = delete;
  EnglishMessages& operator=(const EnglishMessages&) = delete;

 private:
  Language previous_ = CurrentLanguage();
};

}  // namespace orvane::test
