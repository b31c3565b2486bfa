// The "~" macro codes and how many characters each takes, as data: which
// letters start a macro, which further characters complete it, and what a
// code that completes nothing does. The expanders write the texts; the
// setup tool's check uses the same reading to find macros that would
// write nothing.
#ifndef VORELIN_COMMON_MACRO_SYNTAX_H
#define VORELIN_COMMON_MACRO_SYNTAX_H

#include <cstddef>
#include <string_view>

enum class MacroCode {
    header_date,     // ~HD
    header_subject,  // ~HS
    from_name,       // ~FN
    from_address,    // ~FA
    from_3d,         // ~F3
    to_name,         // ~DN
    to_address,      // ~DA
    to_3d,           // ~D3
    version,         // ~V
    n_text,          // ~N
    seconds,         // ~LS
    minutes,         // ~LM
    hours,           // ~LH
    day,             // ~LA
    month,           // ~LO and one more character
    weekday,         // ~LW and one more character
    year,            // ~LY and one more character
    tilde,           // ~~
    body_complete,   // ~BC, templates only
    body_text,       // ~BT, templates only
    body_kludges,    // ~BK, templates only
};

enum class MacroReading {
    macro,         // `code` holds the macro
    trailing,      // the '~' is the last character
    unknown_code,  // the letter after '~' starts no macro
    no_macro,      // a letter that starts macros, then characters that complete none
    cut_short,     // the text ends inside a macro
};

struct MacroRead {
    MacroReading reading = MacroReading::unknown_code;
    MacroCode code = MacroCode::tilde;
    bool zero = false;     // ~L0...: two digits
    bool numeric = false;  // ~LOI, ~LWI, ~LY2
    // Characters taken after the '~', code letter included.
    size_t length = 0;
};

// Reads the macro whose '~' stands just before `position` in `text`.
// `body_macros`: ~B is read as a body macro (templates); otherwise ~B is an
// unknown code, as in script lines.
MacroRead read_macro(std::string_view text, size_t position, bool body_macros);

#endif
