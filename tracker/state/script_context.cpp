#include "tracker/state/script_context.h"

#include <vector>

#include "stringlib/quarvel.h"

namespace {

std::string take_field(const std::string& line, uint32_t& position, int delimiter) {
    std::vector<char> field(line.size() + 1);
    position = substr(line.c_str(), field.data(), position, delimiter);
    return field.data();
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
    if (!message.message_closed)
        return false;
    log('!', "Message file does not exist");
    return true;
}
