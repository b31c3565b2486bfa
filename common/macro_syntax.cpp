/*
 * Decodes the characters after a '~' into a reading, a code and a length, without writing any
 * text. read_macro chooses by the first letter and passes its Reader on to second_letter or
 * time_macro when more characters are needed. Each outcome is built by done, which measures the
 * length from what the Reader has taken.
 */
#include "common/macro_syntax.h"

#include "common/ascii.h"

namespace {

// `start` stays put while `position` moves on, so their distance is the macro's length so far.
struct Reader {
    std::string_view text;
    size_t position;
    size_t start;

    bool at_end() const { return position >= text.size(); }
    // Folds to upper case, so the letters compared against need capitals only. It checks no
    // bounds: at_end must be tested before each call.
    char take() { return ascii_upper(text[position++]); }
    size_t taken() const { return position - start; }
};

// The default code is a mere filler for readings that hold no macro.
MacroRead done(Reader& r, MacroReading reading, MacroCode code = MacroCode::tilde) {
    MacroRead read;
    read.reading = reading;
    read.code = code;
    read.length = r.taken();
    return read;
}

// ~H, ~F, ~D, ~B: one more letter picks the macro out of `choices`.
MacroRead second_letter(Reader& r, const char* letters, const MacroCode* codes) {
    if (r.at_end())
        return done(r, MacroReading::cut_short);
    const char c = r.take();
    // Both arrays run in parallel, so `codes` needs an entry for each letter: with "NA3", a '3'
    // matches at index 2 and gives codes[2].
    for (size_t i = 0; letters[i] != '\0'; ++i) {
        if (c == letters[i])
            return done(r, MacroReading::macro, codes[i]);
    }
    // The letter that did not match has been taken already, so ~HX has length 2.
    return done(r, MacroReading::no_macro);
}

// Reads what follows ~L: an optional '0', a selector, and one more character after O, W or Y.
// "L0OI" takes '0', 'O' and 'I' here and gives the month with zero and numeric set, length 4.
MacroRead time_macro(Reader& r) {
    if (r.at_end())
        return done(r, MacroReading::cut_short);
    char selector = r.take();
    const bool zero = selector == '0';
    if (zero) {
        if (r.at_end())
            return done(r, MacroReading::cut_short);
        selector = r.take();
    }
    MacroRead read;
    switch (selector) {
        case 'S':
            read = done(r, MacroReading::macro, MacroCode::seconds);
            break;
        case 'M':
            read = done(r, MacroReading::macro, MacroCode::minutes);
            break;
        case 'H':
            read = done(r, MacroReading::macro, MacroCode::hours);
            break;
        case 'A':
            read = done(r, MacroReading::macro, MacroCode::day);
            break;
        case 'O':
        case 'W':
        case 'Y': {
            // The character after is always part of the macro; cut short,
            // the name form (or the four-digit year) applies.
            const char option = r.at_end() ? '\0' : r.take();
            const MacroCode code = selector == 'O'   ? MacroCode::month
                                   : selector == 'W' ? MacroCode::weekday
                                                     : MacroCode::year;
            read = done(r, MacroReading::macro, code);
            // The year is numeric on '2', month and weekday on 'I' in either case; another
            // character is used up but leaves numeric false.
            read.numeric = selector == 'Y' ? option == '2' : option == 'I';
            break;
        }
        default:
            return done(r, MacroReading::no_macro);
    }
    // Set last, because each assignment from done above replaces the whole of `read` and would
    // clear it.
    read.zero = zero;
    return read;
}

}  // namespace

MacroRead read_macro(std::string_view text, size_t position, bool body_macros) {
    // Both positions begin after the '~', which keeps it out of the length.
    Reader r{text, position, position};
    if (r.at_end())
        return done(r, MacroReading::trailing);
    static constexpr MacroCode kHeader[] = {MacroCode::header_date, MacroCode::header_subject};
    static constexpr MacroCode kFrom[] = {MacroCode::from_name, MacroCode::from_address,
                                          MacroCode::from_3d};
    static constexpr MacroCode kTo[] = {MacroCode::to_name, MacroCode::to_address,
                                        MacroCode::to_3d};
    static constexpr MacroCode kBody[] = {MacroCode::body_complete, MacroCode::body_text,
                                          MacroCode::body_kludges};
    switch (r.take()) {
        case 'H':
            return second_letter(r, "DS", kHeader);
        case 'F':
            return second_letter(r, "NA3", kFrom);
        case 'D':
            return second_letter(r, "NA3", kTo);
        case 'V':
            return done(r, MacroReading::macro, MacroCode::version);
        case 'N':
            return done(r, MacroReading::macro, MacroCode::n_text);
        case 'L':
            return time_macro(r);
        case '~':
            return done(r, MacroReading::macro, MacroCode::tilde);
        case 'B':
            if (body_macros)
                return second_letter(r, "CTK", kBody);
            // The character after the B is not taken, so ~BC has length 1 here.
            return done(r, MacroReading::unknown_code);
        default:
            return done(r, MacroReading::unknown_code);
    }
}
