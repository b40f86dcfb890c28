/*
 * Checks how the paper size is chosen, first from a locale name and then from the environment
 * variables that supply one.
 */
#include "game/sheet/sheet_pdf.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(SheetPaperTest, LetterWhereTheLocalesTerritoryPrintsOnItA4Elsewhere) {
    // The territory decides and not the language: es_MX gives Letter and es_ES gives A4. Encoding
    // and modifier suffixes are ignored, and a name without a territory gives A4.
    const std::vector<std::pair<std::string, Paper>> cases{
        {"en_US.UTF-8", Paper::Letter}, {"fr_CA.UTF-8", Paper::Letter}, {"es_MX", Paper::Letter},
        {"en_PH.UTF-8@x", Paper::Letter}, {"en_GB.UTF-8", Paper::A4}, {"de_DE.UTF-8", Paper::A4},
        {"C", Paper::A4}, {"", Paper::A4}, {"en_AU", Paper::A4}, {"es_ES", Paper::A4},
    };
    for (const auto& [locale, paper] : cases) EXPECT_EQ(PaperForLocale(locale), paper) << locale;
}

TEST(SheetPaperTest, ThePaperLocaleOverridesTheLanguageAndIsOverriddenByLcAll) {
    struct Case {
        // A null pointer means that the variable is unset.
        const char* all;
        const char* paper;
        const char* lang;
        Paper expected;
    };
    for (const Case& c : {Case{nullptr, nullptr, "en_US.UTF-8", Paper::Letter}, Case{nullptr, "de_DE.UTF-8", "en_US.UTF-8", Paper::A4},
                          Case{"en_CA.UTF-8", "de_DE.UTF-8", nullptr, Paper::Letter}, Case{nullptr, nullptr, nullptr, Paper::A4}}) {
        for (const auto& [name, value] : {std::pair{"LC_ALL", c.all}, {"LC_PAPER", c.paper}, {"LANG", c.lang}}) {
            if (value != nullptr) {
                setenv(name, value, 1);
            } else {
                // Unset explicitly, so that neither the previous case nor the surrounding
                // environment shows through.
                unsetenv(name);
            }
        }
        EXPECT_EQ(PaperFromEnvironment(), c.expected) << (c.all ? c.all : "-") << " " << (c.paper ? c.paper : "-");
    }
    // The environment belongs to the whole process, so the last values would otherwise reach later
    // tests.
    unsetenv("LC_ALL");
    unsetenv("LC_PAPER");
    unsetenv("LANG");
}

}  // namespace
}  // namespace kivo
