#include "tracker/compose/macro_codes.h"

#include <algorithm>
#include <cstdio>

#include "common/address.h"
#include "common/date_text.h"
#include "common/version.h"
#include "tracker/compose/date_names.h"

namespace {

// A header text up to its NUL, and never past what its field can hold.
void append_header_text(std::string& output, const std::string& text, size_t field_width) {
    output.append(text, 0, std::min(text.find('\0'), field_width - 1));
}

void append_number(std::string& output, int value, bool two_digits) {
    char buffer[16];
    if (two_digits)
        std::snprintf(buffer, sizeof buffer, "%02d", value);
    else
        std::snprintf(buffer, sizeof buffer, "%d", value);
    output += buffer;
}

// The character after ~LO, ~LW or ~LY is always consumed; only `option`
// selects the numeric form. Cut short by the end, the name form applies.
bool take_option(MacroCursor& cursor, char option) {
    return !cursor.at_end() && ascii_upper(cursor.take()) == option;
}

// ~HD and ~HS.
void expand_header_macro(const MacroSource& source, MacroCursor& cursor, std::string& output) {
    if (cursor.at_end())
        return;
    const StoredMessageHeader& header = source.message.file.header();
    switch (ascii_upper(cursor.take())) {
        case 'D':
            append_header_text(output, header.date_time, stored_message::kDateTimeSize);
            break;
        case 'S':
            append_header_text(output, header.subject, stored_message::kSubjectSize);
            break;
        default:
            break;
    }
}

// ~FN, ~FA, ~F3 and ~DN, ~DA, ~D3: one side of the message.
void expand_party_macro(const std::string& name, const std::string& address_text,
                        const NetAddress& address, MacroCursor& cursor, std::string& output) {
    if (cursor.at_end())
        return;
    switch (ascii_upper(cursor.take())) {
        case 'N':
            append_header_text(output, name, stored_message::kNameSize);
            break;
        case 'A':
            output += address_text;
            break;
        case '3':
            output += format_address_3d(address);
            break;
        default:
            break;
    }
}

// ~L with its optional zero flag and selector.
void expand_time_macro(const MacroSource& source, MacroCursor& cursor, std::string& output) {
    const platform::LocalTime time = source.local_time();
    if (cursor.at_end())
        return;
    char selector = cursor.take();
    const bool zero = selector == '0';
    if (zero) {
        if (cursor.at_end())
            return;
        selector = cursor.take();
    }
    switch (ascii_upper(selector)) {
        case 'S':
            append_number(output, time.second, zero);
            break;
        case 'M':
            append_number(output, time.minute, zero);
            break;
        case 'H':
            append_number(output, time.hour, zero);
            break;
        case 'A':
            append_number(output, time.day, zero);
            break;
        case 'O':
            if (take_option(cursor, 'I'))
                append_number(output, time.month, zero);
            else
                output += month_abbreviation(time.month);
            break;
        case 'W':
            if (take_option(cursor, 'I'))
                append_number(output, time.weekday, false);
            else
                output += weekday_name(time.weekday);
            break;
        case 'Y':
            if (take_option(cursor, '2'))
                append_number(output, two_digit_year(time.year), zero);
            else
                append_number(output, time.year, false);
            break;
        default:
            break;
    }
}

}  // namespace

platform::LocalTime MacroSource::local_time() const {
    return fixed_time != nullptr ? *fixed_time : clock->local_now();
}

bool expand_shared_macro(const MacroSource& source, char code, MacroCursor& cursor,
                         std::string& output) {
    const StoredMessageHeader& header = source.message.file.header();
    const MessageAnalysis& analysis = source.message.analysis;
    switch (ascii_upper(code)) {
        case 'H':
            expand_header_macro(source, cursor, output);
            return true;
        case 'F':
            expand_party_macro(header.from_name, analysis.origin_text, analysis.from_address,
                               cursor, output);
            return true;
        case 'D':
            expand_party_macro(header.to_name, analysis.destination_text, analysis.to_address,
                               cursor, output);
            return true;
        case 'V':
            output += kVersionText;
            return true;
        case 'N':
            output += source.config.macro_n_text;
            return true;
        case 'L':
            expand_time_macro(source, cursor, output);
            return true;
        case '~':
            output += '~';
            return true;
        default:
            return false;
    }
}
