#include "tracker/state/script_context.h"

#include "common/field_cursor.h"

namespace {

std::string take_field(const std::string& line, uint32_t& position, int delimiter) {
    FieldCursor cursor(line, position);
    std::string field = cursor.next(delimiter);
    position = cursor.position();
    return field;
}

}  // namespace

std::string ScriptContext::next_word() {
    return take_field(line, position, ' ');
}

std::string ScriptContext::next_quoted() {
    return take_field(line, position, '"');
}

std::string ScriptContext::rest() const {
    return position < line.size() ? line.substr(position) : std::string();
}

void ScriptContext::set_condition(bool result) {
    run.saved_result = run.current_result;
    run.current_result = result;
}

bool ScriptContext::message_gone() {
    if (!message.file.closed())
        return false;
    log('!', "Message file does not exist");
    return true;
}
