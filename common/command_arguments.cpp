/*
 * Gives the list of fields that a script command takes, so that its arguments can be checked one
 * by one. A switch picks one of the constant tables, a range test after it catches the commands
 * that take lists of numbers, and what is left has no fields. The tables last for the whole run,
 * so the returned spans never dangle. Their names, optional marks and quoted kinds have to agree
 * with the summaries in kCommandRows, which the test compares word by word.
 */
#include "common/command_arguments.h"

namespace {

using K = ArgumentKind;
constexpr bool kOptional = true;
constexpr bool kRequired = false;

// In every table the order is the order in which the fields are taken, and only the last field may
// be of a kind that takes the rest of the line.
constexpr ArgumentField kText[] = {{K::text, "text", kRequired}};
constexpr ArgumentField kLabel[] = {{K::label, "label", kRequired}};
constexpr ArgumentField kAddresses[] = {{K::addresses, "addresses", kRequired}};
constexpr ArgumentField kNumbers[] = {{K::numbers, "numbers", kRequired}};
constexpr ArgumentField kNumber[] = {{K::number, "number", kRequired}};
// Shares the name "number" with kNumber because the summaries use that word for both; the kind
// tells a 16-bit zone from a plain decimal number.
constexpr ArgumentField kZone[] = {{K::zone, "number", kRequired}};
constexpr ArgumentField kFolder[] = {{K::folder, "directory", kRequired}};
constexpr ArgumentField kNewFile[] = {{K::new_file, "file", kRequired}};
constexpr ArgumentField kPattern[] = {{K::pattern, "pattern", kRequired}};
constexpr ArgumentField kAddress[] = {{K::address, "address", kRequired}};
constexpr ArgumentField kOptionalAddress[] = {{K::address, "address", kOptional}};
constexpr ArgumentField kTemplate[] = {{K::template_file, "template", kRequired}};
constexpr ArgumentField kTemplateToFile[] = {{K::template_file, "template", kRequired},
                                             {K::output_file, "output-file", kRequired}};
constexpr ArgumentField kJam[] = {
    {K::jam_base, "base", kRequired},          {K::quoted, "from-name", kRequired},
    {K::address, "from-address", kRequired},   {K::quoted, "to-name", kRequired},
    {K::template_file, "template", kRequired}, {K::quoted, "subject", kRequired},
};
// The name to write to is K::text here, not K::quoted as in kMakeMessage: it takes the rest of the
// line, blanks included, and so has to stay last.
constexpr ArgumentField kForward[] = {
    {K::address, "address", kRequired},
    {K::template_file, "template", kOptional},
    {K::text, "to-name", kOptional},
};
constexpr ArgumentField kMakeMessage[] = {
    {K::quoted, "from-name", kRequired}, {K::address, "from-address", kRequired},
    {K::quoted, "to-name", kRequired},   {K::address, "to-address", kRequired},
    {K::quoted, "subject", kRequired},   {K::template_file, "template", kRequired},
};
constexpr ArgumentField kPack[] = {
    {K::flavour, "flavour", kOptional},
    {K::address, "to-address", kOptional},
    {K::address, "from-address", kOptional},
    {K::word, "password", kOptional},
};
constexpr ArgumentField kAttach[] = {
    {K::flavour, "flavour", kOptional},
    {K::address, "address", kOptional},
    {K::word, "prefix", kOptional},
};
constexpr ArgumentField kMakePacket[] = {
    {K::quoted, "from-name", kRequired},       {K::address, "from-address", kRequired},
    {K::quoted, "to-name", kRequired},         {K::address, "to-address", kRequired},
    {K::quoted, "subject", kRequired},         {K::word, "area", kRequired},
    {K::template_file, "template", kRequired}, {K::address, "packet-to", kRequired},
    {K::address, "packet-from", kOptional},    {K::word, "password", kOptional},
};
constexpr ArgumentField kExec[] = {
    {K::program, "program", kRequired},
    {K::program_arguments, "arguments", kOptional},
};

// Compares enum values, both ends included, so the answer depends on the order in which Command
// declares them.
bool between(Command c, Command first, Command last) {
    return c >= first && c <= last;
}

}  // namespace

bool takes_rest(ArgumentKind kind) {
    // Relies on the order of ArgumentKind: text is the first kind that takes the rest of the line,
    // and all those declared after it do too. A new kind has to be placed on the right side of
    // text.
    return kind >= K::text;
}

bool takes_quoted(ArgumentKind kind) {
    return kind == K::quoted;
}

std::span<const ArgumentField> command_arguments(Command c) {
    using C = Command;
    switch (c) {
        case C::OUTLOG:
        case C::LOGSTART:
        case C::LOGEND:
        case C::SUBJ:
        case C::INSUBJ:
        case C::TONAME:
        case C::FROMNAME:
        case C::INBODY:
        case C::SETSUBJ:
        case C::SETFROMNAME:
        case C::SETTONAME:
        case C::INFROMNAME:
        case C::INTONAME:
            return kText;
        case C::GOTO:
        case C::JE:
        case C::JNE:
            return kLabel;
        case C::FROMADR:
        case C::FROMADR3D:
        case C::TOADR:
        case C::TOADR3D:
            return kAddresses;
        case C::MSGSIZE:
        case C::SECOND:
        case C::MINUTE:
        case C::HOUR:
            return kNumber;
        case C::SETFROMZONE:
        case C::SETTOZONE:
            return kZone;
        case C::MOVE:
        case C::COPY:
            return kFolder;
        case C::SEMAPHORE:
            return kNewFile;
        case C::EXISTFILE:
            return kPattern;
        case C::WRITETOJAMECHO:
            return kJam;
        case C::APPENDTOFILE:
        case C::WRITETOFILE:
            return kTemplateToFile;
        case C::BOUNCE:
            return kTemplate;
        case C::FORWARD:
            return kForward;
        case C::MAKEMSG:
            return kMakeMessage;
        case C::BUSYSYSTEMCHECK:
        case C::BUSYSYSTEMSET:
        case C::BUSYSYSTEMUNSET:
            return kAddress;
        case C::PACK:
        case C::PACKPKT:
            return kPack;
        case C::ATTACH:
            return kAttach;
        case C::FREQ:
            return kOptionalAddress;
        case C::MAKEPKT:
            return kMakePacket;
        case C::EXEC:
            return kExec;
        default:
            break;
    }
    // Covers the zone, net, node and point tests of both addresses. They have to stay together in
    // Command: a command declared between these two ends and not named in the switch would be
    // given kNumbers as well.
    if (between(c, C::TOZONE, C::FROMPOINT))
        return kNumbers;
    // An empty span is the normal answer for commands whose summary is "-", and for Command::none.
    return {};
}
