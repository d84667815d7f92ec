/*
 * Passes English texts through the installed translator, or returns them in English when there is
 * none.
 */
#include "platform/text/translation.h"

#include <atomic>

namespace quarry {

namespace {
// Set once at start-up, read from worker threads too.
std::atomic<const TextTranslator*> g_translator{nullptr};
}  // namespace

// Only the pointer is kept, so the translator must outlive its use.
void SetTextTranslator(const TextTranslator* translator) { g_translator.store(translator); }

std::string Translated(const char* english) {
  // Loaded once, so the pointer tested is the one called.
  const TextTranslator* translator = g_translator.load();
  return translator ? translator->text(english) : std::string(english);
}

std::string TranslatedCount(const char* one, const char* many, unsigned long long n) {
  const TextTranslator* translator = g_translator.load();
  if (translator) return translator->count(one, many, n);
  return n == 1 ? one : many;
}

}  // namespace quarry
