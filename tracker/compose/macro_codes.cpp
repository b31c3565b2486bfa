/*
 * Turns one "~" macro, whose code letter the caller has already taken, into text at the end of the
 * output. read_macro decides which code it is, which flags it has and how many characters it
 * covers; expand_shared_macro then moves the cursor, settles the time and hands over to
 * append_macro. That function writes header texts, addresses and fixed texts itself and passes the
 * remaining codes to append_time. Output is only ever appended to, so a macro that writes nothing
 * leaves it as it was.
 */
#include "tracker/compose/macro_codes.h"

#include <algorithm>
#include <cstdio>

#include "common/address.h"
#include "common/date_text.h"
#include "common/macro_syntax.h"
#include "common/version.h"
#include "tracker/compose/date_names.h"

namespace {

// A header text up to its NUL, and never past its field: a text that fills
// the whole field has no NUL and is given whole.
void append_header_text(std::string& output, const std::string& text, size_t field_width) {
    // Without a NUL, find gives npos, the largest size_t, and the minimum is the field width;
    // append itself stops at the end of a shorter text. "Jo\0hn" in a field of 36 gives min(2,
    // 36), so "Jo" is written.
    output.append(text, 0, std::min(text.find('\0'), field_width));
}

// Two digits are a minimum and not a cut: 5 becomes "05", while 2003 would stay "2003". The buffer
// has room for any 32-bit int with its sign.
void append_number(std::string& output, int value, bool two_digits) {
    char buffer[16];
    if (two_digits)
        std::snprintf(buffer, sizeof buffer, "%02d", value);
    else
        std::snprintf(buffer, sizeof buffer, "%d", value);
    output += buffer;
}

// ~L with its zero flag and selector.
void append_time(const platform::LocalTime& time, const MacroRead& read, std::string& output) {
    // The zero flag counts only where a value can have one digit. The weekday number and the
    // four-digit year pass false whatever the script wrote. For 2003 the numeric year is 3, or
    // "03" with the flag.
    switch (read.code) {
        case MacroCode::seconds:
            append_number(output, time.second, read.zero);
            break;
        case MacroCode::minutes:
            append_number(output, time.minute, read.zero);
            break;
        case MacroCode::hours:
            append_number(output, time.hour, read.zero);
            break;
        case MacroCode::day:
            append_number(output, time.day, read.zero);
            break;
        case MacroCode::month:
            if (read.numeric)
                append_number(output, time.month, read.zero);
            else
                output += month_abbreviation(time.month);
            break;
        case MacroCode::weekday:
            if (read.numeric)
                append_number(output, time.weekday, false);
            else
                output += weekday_name(time.weekday);
            break;
        case MacroCode::year:
            if (read.numeric)
                append_number(output, two_digit_year(time.year), read.zero);
            else
                append_number(output, time.year, false);
            break;
        default:
            break;
    }
}

void append_macro(const MacroSource& source, const MacroRead& read, const platform::LocalTime& time,
                  std::string& output) {
    const StoredMessageHeader& header = source.message.file.header();
    const MessageAnalysis& analysis = source.message.analysis;
    // The names, subject and date come from the raw header and need its field widths. The
    // addresses come from the analysis of the message: the full text, such as "2:345/1.5@fidonet",
    // or the form without point and domain, "2:345/1".
    switch (read.code) {
        case MacroCode::header_date:
            append_header_text(output, header.date_time, stored_message::kDateTimeSize);
            break;
        case MacroCode::header_subject:
            append_header_text(output, header.subject, stored_message::kSubjectSize);
            break;
        case MacroCode::from_name:
            append_header_text(output, header.from_name, stored_message::kNameSize);
            break;
        case MacroCode::from_address:
            output += analysis.origin_text;
            break;
        case MacroCode::from_3d:
            output += format_address_3d(analysis.from_address);
            break;
        case MacroCode::to_name:
            append_header_text(output, header.to_name, stored_message::kNameSize);
            break;
        case MacroCode::to_address:
            output += analysis.destination_text;
            break;
        case MacroCode::to_3d:
            output += format_address_3d(analysis.to_address);
            break;
        case MacroCode::version:
            output += kVersionText;
            break;
        case MacroCode::n_text:
            output += source.config.macro_n_text;
            break;
        case MacroCode::tilde:
            output += '~';
            break;
        // Every code without a case above lands here and is taken for a time code. A new code that
        // is not about time needs its own case, or append_time falls through to its default and
        // writes nothing.
        default:
            append_time(time, read, output);
            break;
    }
}

}  // namespace

// A fixed time wins over the clock. Where none is given, `clock` must be set, because it is then
// dereferenced.
platform::LocalTime MacroSource::local_time() const {
    return fixed_time != nullptr ? *fixed_time : clock->local_now();
}

bool expand_shared_macro(const MacroSource& source, char code, MacroCursor& cursor,
                         std::string& output) {
    // The code letter was taken already: the reading starts on it.
    const MacroRead read = read_macro(cursor.text, cursor.position - 1, false);
    // Leaves before the cursor moves, so the caller can still treat the letter by its own rules.
    if (read.reading == MacroReading::unknown_code)
        return false;
    // The length includes the code letter, which is already behind the cursor. For "~L0Y2" it
    // covers L, 0, Y and 2, so three more characters are skipped.
    cursor.position += read.length - 1;
    // Every ~L reads the clock, also one that completes no macro, so that
    // each time macro of a template has a time of its own.
    const platform::LocalTime time =
        ascii_upper(code) == 'L' ? source.local_time() : platform::LocalTime{};
    // An incomplete macro has its characters consumed but writes nothing, and the result is still
    // true: the caller must not handle it again as an unknown code.
    if (read.reading == MacroReading::macro)
        append_macro(source, read, time, output);
    return true;
}
