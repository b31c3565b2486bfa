/*
 * Takes a script's text down to commands in steps: line ends are folded over the whole text first,
 * lines are then cut off one at a time, and a line that has lost its end is classified and split.
 * Nothing is kept between calls; the position the caller holds is what carries the reading
 * forward.
 */
#include "common/script_line.h"

#include <algorithm>
#include <utility>

#include "common/field_cursor.h"

std::string fold_line_ends(std::string_view source) {
    std::string text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        // Of CR CR LF only the second CR goes; a CR with no line feed right behind it stays.
        if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n')
            continue;
        text += source[i];
    }
    return text;
}

bool next_script_line(std::string_view text, size_t& position, std::string& line) {
    line.clear();
    if (position >= text.size())
        return false;
    const size_t feed = text.find('\n', position);
    const size_t through = feed == std::string_view::npos ? text.size() : feed + 1;
    const size_t length = std::min(through - position, kScriptReadLimit);
    line.assign(text.substr(position, length));
    // Moves past the whole piece before the NUL cut below, so what follows a NUL in this piece is
    // dropped, not read as another line.
    position += length;
    // Lines are texts: a NUL byte ends one early.
    const size_t nul = line.find('\0');
    if (nul != std::string::npos)
        line.resize(nul);
    return true;
}

void strip_line_end(std::string& line, size_t keep) {
    while (line.size() > keep) {
        const char c = line.back();
        if (c != '\r' && c != '\n' && c != ' ')
            break;
        line.pop_back();
    }
}

ScriptLineKind script_line_kind(const std::string& stripped) {
    if (stripped.empty())
        return ScriptLineKind::blank;
    if (stripped[0] == ';')
        return ScriptLineKind::comment;
    if (stripped[0] == ':')
        return ScriptLineKind::label;
    return ScriptLineKind::command;
}

CommandLineParts split_command_line(std::string stripped) {
    CommandLineParts parts;
    size_t n = 0;
    for (; n < stripped.size(); ++n) {
        const char c = stripped[n];
        if (c == '-') {
            parts.prefixes.negation = true;
        } else if (c == '&') {
            parts.prefixes.and_ = true;
        } else if (c == '|') {
            parts.prefixes.or_ = true;
        } else if (c == '^') {
            parts.prefixes.xor_ = true;
        } else {
            break;
        }
    }
    stripped.erase(0, n);
    // Done before field_span, as the position counts in the shortened line: "-&subj x" becomes
    // "subj x" with position 5.
    parts.line = std::move(stripped);
    const FieldSpan keyword = field_span(up_to_nul(parts.line), 0, ' ');
    parts.keyword = std::string(keyword.text);
    parts.position = static_cast<uint32_t>(keyword.next);
    parts.command = lookup_command(parts.keyword.c_str());
    return parts;
}
