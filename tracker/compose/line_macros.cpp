#include "tracker/compose/line_macros.h"

#include <utility>
#include <vector>

#include "tracker/compose/macro_codes.h"

namespace {

// Where each macro's text went in the expanded field.
struct Insertion {
    size_t begin;
    size_t end;
};

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// `macros` tells whether any macro stood in the line ("~~" is none), also
// one that wrote nothing.
std::string expand(const ConfigRecord& config, const MessageState& message,
                   const platform::LocalTime& run_time, std::string_view line,
                   std::vector<Insertion>& insertions, bool& macros) {
    const MacroSource source{config, message, &run_time};
    MacroCursor cursor{line};
    std::string expanded;
    while (!cursor.at_end()) {
        const size_t tilde = line.find('~', cursor.position);
        if (tilde == std::string_view::npos) {
            expanded.append(line.substr(cursor.position));
            break;
        }
        expanded.append(line.substr(cursor.position, tilde - cursor.position));
        cursor.position = tilde + 1;
        // A trailing '~' is dropped; so is an unknown code with its '~'. The
        // body macros are no macros here: "~B" goes, the letter after it stays.
        if (cursor.at_end())
            break;
        const size_t begin = expanded.size();
        const char code = cursor.take();
        macros = macros || code != '~';
        expand_shared_macro(source, code, cursor, expanded);
        if (expanded.size() > begin)
            insertions.push_back({begin, expanded.size()});
    }
    if (expanded.size() > kScriptLineLimit)
        expanded.resize(kScriptLineLimit);
    return expanded;
}

bool overlaps_insertion(size_t begin, size_t end, const std::vector<Insertion>& insertions) {
    for (const Insertion& i : insertions) {
        if (i.begin < end && begin < i.end)
            return true;
    }
    return false;
}

// Separators are looked for in the field as cut, so a macro whose
// separator fell past the cut does no harm; a ".." counts when any of its
// two characters came from a macro ("." from one, "." from another).
bool macro_made_path(const std::string& field, const std::vector<Insertion>& insertions) {
    for (const Insertion& i : insertions) {
        for (size_t p = i.begin; p < i.end && p < field.size(); ++p) {
            if (is_separator(field[p]))
                return true;
        }
    }
    size_t part = 0;
    while (part <= field.size()) {
        size_t end = part;
        while (end < field.size() && !is_separator(field[end]))
            ++end;
        if (field.compare(part, end - part, "..") == 0 && overlaps_insertion(part, end, insertions))
            return true;
        part = end + 1;
    }
    return false;
}

}  // namespace

std::string expand_line_macros(const ConfigRecord& config, const MessageState& message,
                               const platform::LocalTime& run_time, std::string_view text) {
    std::vector<Insertion> insertions;
    bool macros = false;
    return expand(config, message, run_time, text, insertions, macros);
}

ExpandedField expand_field_macros(const ConfigRecord& config, const MessageState& message,
                                  const platform::LocalTime& run_time, std::string_view raw) {
    std::vector<Insertion> insertions;
    ExpandedField field;
    field.text = expand(config, message, run_time, raw, insertions, field.from_macros);
    field.macro_made_path = macro_made_path(field.text, insertions);
    return field;
}

FieldExpander line_field_expander(const ConfigRecord& config, const MessageState& message,
                                  const platform::LocalTime& run_time) {
    return [&config, &message, &run_time](std::string_view raw) {
        return expand_field_macros(config, message, run_time, raw);
    };
}
