/*
 * Cuts a command's arguments out of the script's line one at a time and expands the macros in each
 * only afterwards. The command's row and `arguments_taken` choose how the next field is cut, and
 * `position` says where, so arguments must be taken in the order of the row. Paths pass a further
 * check, which logs a refusal and returns nothing.
 */
#include "tracker/state/script_context.h"

#include "common/command_table.h"
#include "common/field_cursor.h"
#include "tracker/state/own_files.h"

namespace {

std::string take_field(const std::string& line, uint32_t& position, char delimiter) {
    const FieldSpan field = field_span(up_to_nul(line), position, delimiter);
    position = static_cast<uint32_t>(field.next);
    return std::string(field.text);
}

// Why a name that macros made up alone, in the node folder, is refused;
// nothing when it may stand.
std::optional<std::string> whole_name_refusal(Tracker& t, const std::string& name) {
    if (name.empty())
        return "make an empty name";
    if (name == ".")
        return "name the current folder";
    if (names_own_file(t.env.fs, t.config, t.own_files, name))
        return "name the tracker's own file";
    return std::nullopt;
}

bool names_a_folder(std::string_view raw) {
    return raw.find_first_of("/\\") != std::string_view::npos;
}

}  // namespace

ExpandedField ScriptContext::expand_field(std::string_view raw) const {
    if (!expand)
        return ExpandedField{std::string(raw), false};
    return expand(raw);
}

std::optional<std::string> ScriptContext::checked_path(std::string_view raw) {
    ExpandedField field = expand_field(raw);
    std::optional<std::string> refusal;
    if (field.macro_made_path)
        refusal = "name a directory";
    else if (field.from_macros && !names_a_folder(raw))
        refusal = whole_name_refusal(tracker, field.text);
    if (!refusal)
        return std::move(field.text);
    log('!', "Refused path " + field.text + ": message text may not " + *refusal + " in " +
                 std::string(raw));
    return std::nullopt;
}

std::string ScriptContext::next_raw_word() {
    return take_field(line, position, ' ');
}

std::string ScriptContext::raw_rest() const {
    // `substr` throws when its start lies beyond the end, so a cursor past the line gives an empty
    // text instead.
    return position < line.size() ? line.substr(position) : std::string();
}

std::string ScriptContext::next_raw_argument() {
    const std::span<const ArgumentField> fields = command_arguments(command);
    if (arguments_taken >= fields.size())
        return std::string();
    const ArgumentKind kind = fields[arguments_taken++].kind;
    // Taking the rest leaves `position` where it is. The count of arguments taken is what makes
    // the next call return an empty text once the row is used up.
    if (takes_rest(kind))
        return raw_rest();
    if (takes_quoted(kind))
        return take_field(line, position, '"');
    return next_raw_word();
}

std::string ScriptContext::next_argument() {
    return expand_field(next_raw_argument()).text;
}

std::optional<std::string> ScriptContext::next_path_argument() {
    return checked_path(next_raw_argument());
}

void ScriptContext::set_condition(bool result) {
    // Must come before the new result is stored. If the current result is true and the condition
    // gives false, the pair becomes saved true and current false, which a pending OR turns back
    // into true.
    run.saved_result = run.current_result;
    run.current_result = result;
}

bool ScriptContext::message_gone() {
    if (!message.file.closed())
        return false;
    log('!', "Message file does not exist");
    return true;
}
