// The fields each script command takes, in order, and what each must be:
// the setup tool's check reads every argument with these, the way the
// command's handler takes it (a word, a quoted field, or the rest of the
// line), and knows which are files to read, folders to write into,
// addresses or numbers.
#ifndef VORELIN_COMMON_COMMAND_ARGUMENTS_H
#define VORELIN_COMMON_COMMAND_ARGUMENTS_H

#include <span>

#include "common/command_table.h"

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

struct ArgumentField {
    ArgumentKind kind;
    const char* name;  // for messages: "template", "to-address"
    bool optional;
};

// The fields of `command` in the order they are taken; none for a command
// without arguments or for Command::none.
std::span<const ArgumentField> command_arguments(Command command);

#endif
