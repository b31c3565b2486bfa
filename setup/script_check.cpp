/*
 * Checks a script without running it, using the same line reader, command table and macro reader
 * that the shared headers offer. The source is cut into lines, labels are collected from all of
 * them, and then each command line is split into keyword and arguments, whose kinds decide what is
 * tested. Values with a '~' in them depend on the message, so only their fixed parts can be
 * judged. Findings carry the script's name and line, and checking goes on after an error, even one
 * that would end the script.
 */
#include "setup/script_check.h"

#include <map>
#include <vector>

#include "common/ascii.h"
#include "common/command_table.h"
#include "common/field_cursor.h"
#include "common/macro_syntax.h"
#include "common/script_line.h"
#include "setup/conf_values.h"

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// One line as the runner reads it, with the line of the file it starts on.
struct ReadLine {
    int number;
    std::string raw;  // as read: line feed kept, cut at a NUL
    bool cut_by_nul;  // a NUL byte ended it early
    bool continued;   // the line of the file goes on in the next piece
};

// Line ends are folded first, so that a line feed alone marks the end of a line. The number goes
// up only after a piece that took a line feed: the pieces of an overlong line all carry the number
// of the line they come from.
std::vector<ReadLine> read_lines(std::string_view source) {
    const std::string text = fold_line_ends(source);
    std::vector<ReadLine> lines;
    size_t position = 0;
    int number = 1;
    std::string line;
    while (true) {
        const size_t start = position;
        if (!next_script_line(text, position, line))
            break;
        // The piece is looked at in the text, not in `line`, because `line` is cut at a NUL and no
        // longer shows what was dropped.
        const std::string_view taken = std::string_view(text).substr(start, position - start);
        const bool ends_line = !taken.empty() && taken.back() == '\n';
        // A last line without a line feed also fails ends_line, but the position has then reached
        // the end of the text, so it does not count as continued.
        lines.push_back({number, line, taken.find('\0') != std::string_view::npos,
                         !ends_line && position < text.size()});
        if (ends_line)
            ++number;
    }
    return lines;
}

struct Label {
    std::string name;
    int line;
};

// labels_ must be complete before the first command is checked. The script's name is held by
// reference and must outlive the checker.
class ScriptChecker {
public:
    ScriptChecker(PathCheck& paths, Findings& findings, const std::string& file)
        : paths_(paths), findings_(findings), file_(file) {}

    void check(std::string_view source);

private:
    void error(int line, const std::string& text) { findings_.error(place(file_, line), text); }
    void warning(int line, const std::string& text) { findings_.warning(place(file_, line), text); }

    void collect_labels(const std::vector<ReadLine>& lines);
    void check_line(const ReadLine& read);
    void check_command(int line, const std::string& stripped);
    void check_macros(int line, const std::string& text);
    void check_arguments(int line, const CommandLineParts& parts);
    void check_field(int line, const std::string& keyword, const ArgumentField& field,
                     const std::string& raw);
    void check_label(int line, const std::string& label);
    void check_path(int line, const std::string& keyword, const ArgumentField& field,
                    const std::string& raw);

    PathCheck& paths_;
    Findings& findings_;
    const std::string& file_;
    std::vector<Label> labels_;
};

void ScriptChecker::check(std::string_view source) {
    const std::vector<ReadLine> lines = read_lines(source);
    // A separate pass comes first because a jump may name a label further down.
    collect_labels(lines);
    for (const ReadLine& read : lines)
        check_line(read);
}

// Labels are found the way a jump looks for them: lines that begin with
// ':', trailing blanks removed; the first of a name wins.
void ScriptChecker::collect_labels(const std::vector<ReadLine>& lines) {
    std::map<std::string, int> first;
    for (const ReadLine& read : lines) {
        if (read.raw.empty() || read.raw[0] != ':')
            continue;
        std::string line = read.raw;
        strip_line_end(line, 1);
        const std::string name = line.substr(1);
        // For a name already known, emplace changes nothing and `at` points to the earlier entry,
        // whose line goes into the warning. Names are compared exactly, so ":Done" and ":done" are
        // two labels here.
        const auto [at, inserted] = first.emplace(name, read.number);
        if (!inserted) {
            warning(read.number, "label " + quoted(name) + " is already on line " +
                                     std::to_string(at->second) + "; jumps go to that one");
            continue;
        }
        if (!name.empty() && (name[0] == ' ' || name[0] == '\t'))
            warning(read.number,
                    "label " + quoted(name) + " begins with a blank, which no jump can name");
        // A name that begins with a blank is warned about but still kept in the list.
        labels_.push_back({name, read.number});
    }
}

// The first two warnings concern the reading itself, so they are given for comments and labels
// too. Only commands go on from there.
void ScriptChecker::check_line(const ReadLine& read) {
    if (read.continued)
        warning(read.number, "the line is longer than " + std::to_string(kScriptReadLimit) +
                                 " characters; the rest is read as a line of its own");
    if (read.cut_by_nul)
        warning(read.number, "a NUL byte ends the line early; what follows it is not read");
    std::string line = read.raw;
    strip_line_end(line);
    if (script_line_kind(line) != ScriptLineKind::command)
        return;
    if (line.find('\r') != std::string::npos)
        warning(read.number,
                "a carriage return without a line feed does not end a line; what follows it "
                "is read as part of this command");
    check_command(read.number, line);
}

void ScriptChecker::check_command(int line, const std::string& stripped) {
    const CommandLineParts parts = split_command_line(stripped);
    if (parts.command == Command::none) {
        // The first character that is not a blank tells a misplaced comment or label from a
        // mistyped command. In "  ; note" it is at 2 and is a ';', so the finding can say what to
        // move. At 0 the line is not indented and the plain message is used.
        const size_t first = stripped.find_first_not_of(" \t");
        const bool indented = first != 0 && first != std::string::npos;
        if (indented && stripped[first] == ';') {
            error(line, "an indented comment is read as a command: the unknown command " +
                            quoted(parts.keyword) +
                            " ends the script here (put ';' in the first column)");
        } else if (indented && stripped[first] == ':') {
            error(line, "an indented label is read as a command: the unknown command " +
                            quoted(parts.keyword) +
                            " ends the script here and no jump finds the label (put ':' in the "
                            "first column)");
        } else if (parts.keyword.empty()) {
            error(line, "a line of prefixes without a command ends the script here");
        } else {
            error(line, "unknown command " + quoted(parts.keyword) + " ends the script here");
        }
        // Without a known command there is no list of arguments to compare with, so the rest of
        // the line is left unchecked.
        return;
    }
    // Macros are looked at over the whole rest of the line, apart from the arguments, so they are
    // also checked in text that no argument takes.
    check_macros(line, parts.line.substr(parts.position));
    check_arguments(line, parts);
}

void ScriptChecker::check_macros(int line, const std::string& text) {
    for (size_t tilde = text.find('~'); tilde != std::string::npos; tilde = text.find('~', tilde)) {
        const MacroRead read = read_macro(text, tilde + 1, false);
        // read.length counts the characters after the '~', so one more covers the '~' itself. In
        // "x~Q y" with a length of 1, `written` is "~Q" and the next search starts at 3.
        const std::string written = text.substr(tilde, read.length + 1);
        switch (read.reading) {
            case MacroReading::macro:
            case MacroReading::cut_short:
                break;
            case MacroReading::trailing:
                warning(line, "a '~' at the end of the line is dropped (write ~~ for a '~')");
                break;
            case MacroReading::unknown_code:
                // A template macro has one more character after the B, which is added to the name
                // shown. If the B ends the line, substr starts at the very end and gives an empty
                // string, which is allowed.
                if (ascii_upper(text[tilde + 1]) == 'B')
                    error(line, "the macro " + quoted(written + text.substr(tilde + 2, 1)) +
                                    " works in templates only; in a script line " +
                                    quoted(written) + " is dropped");
                else
                    error(line, "unknown macro " + quoted(written) + " is dropped");
                break;
            case MacroReading::no_macro:
                error(line, quoted(written) + " is no macro and writes nothing");
                break;
        }
        // Steps over everything the macro took, so a '~' inside it is not read as the start of
        // another. Even with a length of 0 the search moves on by one, so the loop ends.
        tilde += read.length + 1;
    }
}

// One cursor moves through the line while the fields are taken in table order, and the kind of a
// field decides how much take_argument() removes. What is left after the last field is the
// surplus. If a command has two one-word fields and the line gives three words, the third is
// reported as ignored.
void ScriptChecker::check_arguments(int line, const CommandLineParts& parts) {
    const std::span<const ArgumentField> fields = command_arguments(parts.command);
    const std::string keyword = ascii_upper(parts.keyword);
    FieldCursor cursor(parts.line, parts.position);
    for (const ArgumentField& field : fields) {
        const std::string raw = take_argument(cursor, field.kind);
        if (raw.empty()) {
            if (!field.optional()) {
                error(line, keyword + " needs its " + field.name);
                // After a missing argument the later fields have nothing dependable to be read
                // from, so one error is enough for the line.
                return;
            }
            continue;
        }
        check_field(line, keyword, field, raw);
    }
    const std::string extra = cursor.rest();
    if (extra.empty())
        return;
    if (fields.empty())
        warning(line, keyword + " takes no arguments; " + quoted(extra) + " is ignored");
    else
        warning(line, keyword + " takes " + std::to_string(fields.size()) + " argument" +
                          (fields.size() == 1 ? "" : "s") + "; " + quoted(extra) + " is ignored");
}

// The limit of five characters comes before the conversion, so stoul cannot overflow. "65535"
// passes, "65536" fails the comparison, and "000001" is refused for its length although its value
// is small.
bool is_number16(std::string_view word) {
    if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != word.npos)
        return false;
    return std::stoul(std::string(word)) <= 65535;
}

// One sign is allowed and the size is not limited. A sign alone is refused, because nothing is
// left after it is removed.
bool is_decimal(std::string_view word) {
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
        word.remove_prefix(1);
    return !word.empty() && word.find_first_not_of("0123456789") == word.npos;
}

// The written form "~~" counts as well, so an argument with a plain '~' in it is treated as
// unknown until the run.
bool has_macro(const std::string& raw) {
    return raw.find('~') != std::string::npos;
}

// Lists are judged word by word, so one bad word does not hide the next and a macro excuses only
// its own word. In "1 70000 ~X" as numbers, 70000 alone is reported. Kinds without a case of their
// own go to check_path().
void ScriptChecker::check_field(int line, const std::string& keyword, const ArgumentField& field,
                                const std::string& raw) {
    const std::string what = keyword + " " + field.name;
    switch (field.kind) {
        case ArgumentKind::address:
            if (!has_macro(raw) && !is_address_text(raw))
                error(line, what + ": " + quoted(raw) +
                                " is not an address (zone:net/node[.point][@domain])");
            return;
        case ArgumentKind::addresses:
            for (const std::string& word : all_fields(raw, ' ')) {
                if (!has_macro(word) && !is_address_text(word))
                    error(line, keyword + ": " + quoted(word) +
                                    " is not an address (zone:net/node[.point][@domain])");
            }
            return;
        case ArgumentKind::numbers:
            for (const std::string& word : all_fields(raw, ' ')) {
                if (!has_macro(word) && !is_number16(word))
                    error(line, keyword + ": " + quoted(word) + " is not a number from 0 to 65535");
            }
            return;
        case ArgumentKind::number:
            if (!has_macro(raw) && !is_decimal(raw))
                error(line, keyword + ": " + quoted(raw) + " is not a number");
            return;
        case ArgumentKind::zone:
            if (!has_macro(raw) && !is_number16(raw))
                error(line, keyword + ": " + quoted(raw) + " is not a number from 0 to 65535");
            return;
        case ArgumentKind::flavour:
            // Only an address is noticed here, as a sign of swapped arguments; other words pass
            // without a finding.
            if (is_address_text(raw))
                warning(line, keyword + ": " + quoted(raw) +
                                  " stands where the flavour goes; the address comes second");
            return;
        case ArgumentKind::label:
            if (!has_macro(raw))
                check_label(line, raw);
            return;
        default:
            check_path(line, keyword, field, raw);
            return;
    }
}

void ScriptChecker::check_label(int line, const std::string& label) {
    for (const Label& l : labels_) {
        if (l.name == label)
            return;
    }
    for (const Label& l : labels_) {
        if (ascii_upper(l.name) == ascii_upper(label)) {
            warning(line, "label " + quoted(label) + " is found only after NOCASE (line " +
                              std::to_string(l.line) + " writes it " + quoted(l.name) + ")");
            return;
        }
    }
    error(line, "no label " + quoted(label) + " in the script: the jump ends the script");
}

// Also gets kinds that name no path, since check_field() sends the remainder here; for those both
// switches end in their default and report nothing.
void ScriptChecker::check_path(int line, const std::string& keyword, const ArgumentField& field,
                               const std::string& raw) {
    const std::string where = place(file_, line);
    const std::string what = keyword + " " + field.name;
    // A path made with macros is known only when a message comes; what it
    // names literally is checked now.
    if (has_macro(raw)) {
        if (names_path(field.kind) && raw.find_first_of("/\\") == std::string::npos) {
            warning(line, what + ": " + quoted(raw) +
                              " is a whole path made with macros: a message chooses a name in "
                              "the node folder, and a run refuses it when it is empty, '.' or "
                              "one of the tracker's own files (write the folder in the script)");
            return;
        }
        // "in/a~X" leaves the folder "in" to check. "~X/in" has a separator but nothing fixed
        // ahead of the macro, so the folder is empty and there is nothing to ask.
        const std::string folder = literal_folder(raw);
        if (folder.empty())
            return;
        // Only the folder can be asked about, so a template or program is tested for a folder that
        // can be read, and a target for one that can be written.
        switch (field.kind) {
            case ArgumentKind::template_file:
            case ArgumentKind::program:
                paths_.folder_to_read(where, what, folder);
                return;
            case ArgumentKind::folder:
            case ArgumentKind::new_file:
            case ArgumentKind::output_file:
            case ArgumentKind::jam_base:
                paths_.folder_to_write(where, what, folder);
                return;
            default:
                return;
        }
    }
    switch (field.kind) {
        case ArgumentKind::template_file:
            // FORWARD falls back to fwd.tpl when its template is missing.
            paths_.file_to_read(where, what, raw,
                                field.optional() ? Severity::warning : Severity::error);
            return;
        case ArgumentKind::program:
            paths_.file_to_read(where, what, raw);
            return;
        case ArgumentKind::folder:
            paths_.folder_to_write(where, what, raw);
            return;
        case ArgumentKind::new_file:
        case ArgumentKind::output_file:
            paths_.file_to_write(where, what, raw);
            return;
        case ArgumentKind::jam_base:
            // The base is not looked up as a file under the name given; the folder that holds it
            // must allow writing.
            paths_.folder_to_write(where, what, folder_of(raw));
            return;
        default:
            return;
    }
}

}  // namespace

void check_script(PathCheck& paths, Findings& findings, const std::string& file,
                  std::string_view source) {
    // The checker lasts for this one statement, so the references it keeps to the arguments stay
    // valid throughout.
    ScriptChecker(paths, findings, file).check(source);
}
