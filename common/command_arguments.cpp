/*
 * Turns the kinds of a command's fields into behaviour: how the cursor reads each one, and how the
 * summary shows it.
 */
#include "common/command_arguments.h"

#include "common/field_cursor.h"

bool takes_rest(ArgumentKind kind) {
    // Relies on the order of the enumerators: text is the first kind that takes the rest of the
    // line. quoted, just before it, gives false, while folder, after it, gives true.
    return kind >= ArgumentKind::text;
}

bool takes_quoted(ArgumentKind kind) {
    return kind == ArgumentKind::quoted;
}

bool names_path(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::template_file:
        case ArgumentKind::output_file:
        case ArgumentKind::jam_base:
        case ArgumentKind::program:
        case ArgumentKind::folder:
        case ArgumentKind::new_file:
        case ArgumentKind::pattern:
            return true;
        default:
            return false;
    }
}

std::string argument_summary(std::span<const ArgumentField> fields) {
    std::string summary;
    for (const ArgumentField& field : fields) {
        std::string shown = field.name;
        // Marks are added from the inside out, so an optional, repeating to-name becomes
        // [to-name...], with the dots inside the brackets.
        if (takes_quoted(field.kind))
            shown = "\"" + shown + "\"";
        if (field.repeats)
            shown += "...";
        if (field.optional())
            shown = "[" + shown + "]";
        if (!summary.empty())
            summary += ' ';
        summary += shown;
    }
    return summary;
}

std::string take_argument(FieldCursor& cursor, ArgumentKind kind) {
    if (takes_rest(kind))
        return cursor.rest();
    if (takes_quoted(kind))
        return cursor.next('"');
    return cursor.next_word();
}
