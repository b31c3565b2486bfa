#include "common/field_cursor.h"

#include "stringlib/quarvel.h"

FieldCursor::FieldCursor(const std::string& text, uint32_t position)
    : text_(text), position_(position), field_(text.size() + 1) {}

std::string FieldCursor::next(int delimiter) {
    position_ = substr(text_.c_str(), field_.data(), position_, delimiter);
    return field_.data();
}

std::string FieldCursor::next_of(const char* delimiters) {
    position_ = substr_ex(text_.c_str(), field_.data(), position_, delimiters);
    return field_.data();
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
