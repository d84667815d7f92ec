#pragma once
#include <string>

// Marks an English text for the catalogs (xgettext knows the keyword); the
// text itself stays English here and is looked up where it is shown.
#ifndef N_
#define N_(s) (s)
#endif

namespace quarry {

// How a front end shows the core's English texts in the user's language. The
// editor installs lookups in its catalogs; the command line installs none, so
// its output stays English for the scripts that read it.
struct TextTranslator {
  std::string (*text)(const char* english);
  std::string (*count)(const char* one, const char* many, unsigned long long n);
};

// Null goes back to English.
void SetTextTranslator(const TextTranslator* translator);

std::string Translated(const char* english);
// The form of "one"/"many" a count takes in the user's language.
std::string TranslatedCount(const char* one, const char* many, unsigned long long n);

}  // namespace quarry
