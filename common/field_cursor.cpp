/*
 * Splits a text into fields in two ways. FieldCursor has substr copy each field into a shared
 * buffer and keeps the position it returns for the next call; all_fields repeats that to the end
 * of the text. field_span finds the same boundaries without copying, so the two must change
 * together.
 */
#include "common/field_cursor.h"

#include <algorithm>

#include "stringlib/quarvel.h"

// One per thread serves every cursor: a field is copied out before next()
// returns, and a buffer per cursor would cost an allocation for every line
// parsed.
char* FieldCursor::field_buffer(size_t text_size) {
    thread_local std::vector<char> buffer;
    // A field can be as long as the whole text, plus one byte for its NUL.
    if (buffer.size() < text_size + 1)
        buffer.resize(text_size + 1);
    return buffer.data();
}

FieldCursor::FieldCursor(const std::string& text, uint32_t position)
    : text_(text), position_(position) {}

std::string FieldCursor::next(int delimiter) {
    char* field = field_buffer(text_.size());
    position_ = substr(text_.c_str(), field, position_, delimiter);
    return field;
}

std::string_view up_to_nul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

FieldSpan field_span(std::string_view text, size_t position, char delimiter) {
    if (position >= text.size())
        return {std::string_view(), position};
    const size_t begin = text.find_first_not_of(delimiter, position);
    if (begin == std::string_view::npos)
        return {std::string_view(), text.size()};
    // With a blank as delimiter, "a  b" from 0 gives begin 0, end 1 and next 3. When no delimiter
    // follows, find returns npos, which min turns into the text's size.
    const size_t end = std::min(text.find(delimiter, begin), text.size());
    const size_t next = std::min(text.find_first_not_of(delimiter, end), text.size());
    return {text.substr(begin, end - begin), next};
}

std::vector<std::string> all_fields(const std::string& text, int delimiter) {
    std::vector<std::string> fields;
    FieldCursor cursor(text);
    while (!cursor.at_end()) {
        std::string field = cursor.next(delimiter);
        if (!field.empty())
            fields.push_back(std::move(field));
    }
    return fields;
}
