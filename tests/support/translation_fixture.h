#pragma once

#include "economy/math_utils.h"
#include "engine/log.h"
#include "localization/translation_manager.h"
#include "platform/arabic_shaper.h"
#include "platform/culture.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace bm::test {

// One row of a translation table in its exported form: every cell quoted, cells separated
// by quote-comma-quote, a line feed at the end.
std::string TableRow(std::initializer_list<std::string_view> cells);

// A translation manager and MathUtils over a table given as text, in the culture of a tag,
// with the desktop Arabic shaper and a capture-only log.
struct TranslationFixture {
    TranslationFixture(std::string_view tableText, std::string_view cultureTag);

    Log log;
    LogCapture logCapture{log};
    std::unique_ptr<Culture> culture;
    std::unique_ptr<ArabicShaper> shaper;
    std::unique_ptr<TranslationManager> translations;
    std::unique_ptr<MathUtils> math;
};

// The words MathUtils looks up, as single capitals in every language (English, German,
// Arabic) so results read like the worked examples: "1 Hour 2 Minutes 5 Seconds", "1.2M".
std::string UnitWordsTable();

}  // namespace bm::test
