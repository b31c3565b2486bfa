#include "tracker/compose/line_macros.h"

#include "tracker/compose/macro_codes.h"

std::string expand_line_macros(const ConfigRecord& config, const MessageState& message,
                               const platform::LocalTime& run_time, std::string_view line) {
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
        expand_shared_macro(source, cursor.take(), cursor, expanded);
    }
    if (expanded.size() > kScriptLineLimit)
        expanded.resize(kScriptLineLimit);
    return expanded;
}
