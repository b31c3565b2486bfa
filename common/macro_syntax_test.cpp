/*
 * Runs read_macro over a table with rows for each kind of reading: finished macros, texts that end
 * too early, unknown codes and letters that complete nothing. The length is compared for all of
 * them, since a failed reading also takes characters.
 */
#include "common/macro_syntax.h"

#include <gtest/gtest.h>

namespace {

// Each text starts just after its '~'.
TEST(MacroSyntax, ReadsEachCodeAndWhatItTakes) {
    using R = MacroReading;
    using M = MacroCode;
    struct Case {
        const char* text;
        bool body_macros;
        // The two failures differ in what they take: "HX" is no_macro after 2 characters, "Q" is
        // unknown_code after 1.
        MacroReading reading;
        // A filler, not compared, in rows whose reading is not a macro.
        MacroCode code;
        size_t length;
        // True when a '0' follows the L of a finished macro; that '0' counts in the length, so
        // "L0H" has 3.
        bool zero;
        bool numeric;
    } cases[] = {
        {"HS rest", false, R::macro, M::header_subject, 2, false, false},
        {"hd", false, R::macro, M::header_date, 2, false, false},
        {"HX", false, R::no_macro, M::tilde, 2, false, false},
        {"H", false, R::cut_short, M::tilde, 1, false, false},
        {"F3", false, R::macro, M::from_3d, 2, false, false},
        {"da", false, R::macro, M::to_address, 2, false, false},
        {"V", false, R::macro, M::version, 1, false, false},
        {"n", false, R::macro, M::n_text, 1, false, false},
        {"~", false, R::macro, M::tilde, 1, false, false},
        {"", false, R::trailing, M::tilde, 0, false, false},
        {"Q", false, R::unknown_code, M::tilde, 1, false, false},
        {"LS", false, R::macro, M::seconds, 2, false, false},
        {"L0H", false, R::macro, M::hours, 3, true, false},
        {"L0", false, R::cut_short, M::tilde, 2, false, false},
        {"LX", false, R::no_macro, M::tilde, 2, false, false},
        // The character after ~LO, ~LW and ~LY is always taken.
        {"LO ", false, R::macro, M::month, 3, false, false},
        {"LOI", false, R::macro, M::month, 3, false, true},
        {"L0OI", false, R::macro, M::month, 4, true, true},
        {"LW", false, R::macro, M::weekday, 2, false, false},
        {"LY2", false, R::macro, M::year, 3, false, true},
        {"LYY", false, R::macro, M::year, 3, false, false},
        // Body macros exist in templates only.
        {"BC", false, R::unknown_code, M::tilde, 1, false, false},
        {"BC", true, R::macro, M::body_complete, 2, false, false},
        {"bk", true, R::macro, M::body_kludges, 2, false, false},
        {"BX", true, R::no_macro, M::tilde, 2, false, false},
    };
    for (const Case& c : cases) {
        // Position 0 is already behind the '~', so the empty text stands for a '~' at the very
        // end.
        const MacroRead read = read_macro(c.text, 0, c.body_macros);
        EXPECT_EQ(read.reading, c.reading) << c.text;
        if (c.reading == R::macro) {
            EXPECT_EQ(read.code, c.code) << c.text;
        }
        EXPECT_EQ(read.length, c.length) << c.text;
        // Holds for failed readings too: "L0" ends after its '0' was read, yet zero stays false,
        // as time_macro sets it only on a finished macro.
        EXPECT_EQ(read.zero, c.zero) << c.text;
        EXPECT_EQ(read.numeric, c.numeric) << c.text;
    }
}

}  // namespace
