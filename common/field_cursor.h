// Takes the fields of a text one after the other with the library's substr,
// as every parser of the suite does: leading delimiters are skipped, a run
// of the delimiter ends a field, and delimiter 0 takes the rest of the text.
// One cursor, so that the scripts, the control lines, the configuration and
// the nodelist control file all split their lines the same way.
#ifndef VORELIN_COMMON_FIELD_CURSOR_H
#define VORELIN_COMMON_FIELD_CURSOR_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FieldCursor {
public:
    // `text` must outlive the cursor; fields are taken from `position` on.
    explicit FieldCursor(const std::string& text, uint32_t position = 0);

    // The next field up to `delimiter`; empty once the text is used up.
    std::string next(int delimiter);
    // The next field up to any character of `delimiters` (kept in a file of
    // its own: only the setup tool splits at a set, and the three programs
    // bind no more of the library than they use).
    std::string next_of(const char* delimiters);
    // The next blank-separated word.
    std::string next_word() { return next(' '); }
    // From the first non-blank after the last field to the end of the text.
    std::string rest() { return next(0); }

    // Where the next field begins (the text's length at its end).
    uint32_t position() const { return position_; }
    bool at_end() const { return position_ >= text_.size(); }

private:
    // The buffer substr writes a field into, for a text of `text_size`.
    static char* field_buffer(size_t text_size);

    const std::string& text_;
    uint32_t position_;
};

// A C text held in a string: the text up to its first NUL, as substr and
// every parser on C texts sees it.
std::string_view up_to_nul(std::string_view text);

// The field that substr takes from `position` up to `delimiter`, found in
// place: where it lies in `text`, and where the field after it begins.
// `text` holds no NUL (see up_to_nul). For the parsers that run for every
// line of every message, where copying each field out costs more than the
// parsing.
struct FieldSpan {
    std::string_view text;
    size_t next = 0;
};
FieldSpan field_span(std::string_view text, size_t position, char delimiter);

// Every field of `text` separated by `delimiter`, empty fields left out.
std::vector<std::string> all_fields(const std::string& text, int delimiter);

#endif
