// FieldCursor::next_of, apart from the rest of the cursor: the programs that
// never split at a set of delimiters link no call of substr_ex.
#include "common/field_cursor.h"
#include "stringlib/quarvel.h"

std::string FieldCursor::next_of(const char* delimiters) {
    char* field = field_buffer(text_.size());
    position_ = substr_ex(text_.c_str(), field, position_, delimiters);
    return field;
}
