// The fields a script command takes, in order, and what each must be. A
// command's row in the command table lists them; the handler takes its
// arguments through them (a word, a quoted field, or the rest of the line),
// the setup tool's check reads every argument with them and knows which are
// files to read, folders to write into, addresses or numbers, and the
// reference documentation shows the summary made from them.
#ifndef VORELIN_COMMON_COMMAND_ARGUMENTS_H
#define VORELIN_COMMON_COMMAND_ARGUMENTS_H

#include <span>
#include <string>

class FieldCursor;

enum class ArgumentKind {
    // Taken as a blank-separated word.
    word,
    address,
    flavour,        // PACK, PACKPKT, ATTACH: first letter I, D, C or H, else normal
    template_file,  // a file read
    output_file,    // a file written; its folder must take it
    jam_base,       // a JAM base path without extension; its folder must take it
    program,        // the program EXEC starts
    // Taken as a field up to a double quote.
    quoted,
    // Taken as the rest of the line.
    text,
    label,
    addresses,  // addresses separated by blanks
    numbers,    // 16-bit numbers separated by blanks
    number,     // one decimal number
    zone,       // one 16-bit number
    folder,     // a folder written into
    new_file,   // a file created
    pattern,    // a file name or wildcard pattern that is only looked for
    program_arguments,
};

// True for the kinds that take the rest of the line.
bool takes_rest(ArgumentKind kind);
bool takes_quoted(ArgumentKind kind);
// The kinds of field that name a file or a folder.
bool names_path(ArgumentKind kind);

enum class Presence : bool { required, optional };

struct ArgumentField {
    ArgumentKind kind;
    const char* name;  // for messages and the summary: "template", "to-address"
    Presence presence = Presence::required;
    bool repeats = false;  // shown with "...": several, or blanks and all

    bool optional() const { return presence == Presence::optional; }
};

// The fields of a command as the reference shows them: "template
// output-file", "[flavour] [to-address]", "\"subject\"", "addresses...";
// empty for a command without arguments.
std::string argument_summary(std::span<const ArgumentField> fields);

// The next field of a script line as a command of `kind` takes it.
std::string take_argument(FieldCursor& cursor, ArgumentKind kind);

#endif
