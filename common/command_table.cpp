/*
 * Holds the script commands as one table, each row joining a keyword, its Command value and its
 * argument fields, and answers lookups from it. command_tokens copies the rows into a
 * null-terminated list, lookup_command goes from keyword to value through a map of folded
 * keywords, and command_arguments goes from value to fields through an array. Each of these is
 * built from the rows on first use and does not change afterwards, so a change to a row reaches
 * all three.
 */
#include "common/command_table.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/ascii.h"

namespace {

using K = ArgumentKind;
constexpr Presence kOptional = Presence::optional;
constexpr Presence kRequired = Presence::required;
constexpr bool kRepeats = true;

// An empty span, so a command without arguments gets an empty summary and a loop over its fields
// does nothing.
constexpr std::span<const ArgumentField> kNone{};
constexpr ArgumentField kText[] = {{K::text, "text"}};
constexpr ArgumentField kLabel[] = {{K::label, "label"}};
// The list is a single field that takes the rest of the line, not one field per address. kRepeats
// changes how it is shown, "addresses...", and not how it is read.
constexpr ArgumentField kAddresses[] = {{K::addresses, "addresses", kRequired, kRepeats}};
constexpr ArgumentField kNumbers[] = {{K::numbers, "numbers", kRequired, kRepeats}};
constexpr ArgumentField kNumber[] = {{K::number, "number"}};
// Shown as "number", just like kNumber, but with a kind of its own, so that a check can hold it to
// 16 bits.
constexpr ArgumentField kZone[] = {{K::zone, "number"}};
constexpr ArgumentField kFolder[] = {{K::folder, "directory"}};
constexpr ArgumentField kNewFile[] = {{K::new_file, "file"}};
constexpr ArgumentField kPattern[] = {{K::pattern, "pattern"}};
constexpr ArgumentField kAddress[] = {{K::address, "address"}};
constexpr ArgumentField kOptionalAddress[] = {{K::address, "address", kOptional}};
constexpr ArgumentField kTemplate[] = {{K::template_file, "template"}};
constexpr ArgumentField kTemplateToFile[] = {{K::template_file, "template"},
                                             {K::output_file, "output-file"}};
constexpr ArgumentField kJam[] = {
    {K::jam_base, "base"},  {K::quoted, "from-name"},       {K::address, "from-address"},
    {K::quoted, "to-name"}, {K::template_file, "template"}, {K::quoted, "subject"},
};
// The name is a text field, so it may contain blanks, and it has to come last because it takes
// whatever is left of the line. The summary reads "address [template] [to-name...]".
constexpr ArgumentField kForward[] = {
    {K::address, "address"},
    {K::template_file, "template", kOptional},
    {K::text, "to-name", kOptional, kRepeats},
};
constexpr ArgumentField kMakeMessage[] = {
    {K::quoted, "from-name"},   {K::address, "from-address"}, {K::quoted, "to-name"},
    {K::address, "to-address"}, {K::quoted, "subject"},       {K::template_file, "template"},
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
// The names and the subject are quoted because they may contain blanks and more fields follow
// them; a text field in their place would swallow the rest of the line. The other fields are
// single words.
constexpr ArgumentField kMakePacket[] = {
    {K::quoted, "from-name"},
    {K::address, "from-address"},
    {K::quoted, "to-name"},
    {K::address, "to-address"},
    {K::quoted, "subject"},
    {K::word, "area"},
    {K::template_file, "template"},
    {K::address, "packet-to"},
    {K::address, "packet-from", kOptional},
    {K::word, "password", kOptional},
};
// The program is read as a word and so ends at the first blank. Everything after it goes into the
// one arguments field, inner blanks included.
constexpr ArgumentField kExec[] = {
    {K::program, "program"},
    {K::program_arguments, "arguments", kOptional, kRepeats},
};

}  // namespace

// Several keywords may share a value, as GOTO and JMP do, and such rows must name the same fields,
// since command_arguments keeps one set per value. Keywords are matched by their text, so K/S has
// its slash here although the enumerator is K_S. The spans point at the constant arrays above,
// which live as long as the program. The array size is fixed by kKeywordCount: a row too many does
// not compile, and a row too few leaves an entry without a keyword, so the count must change
// together with the rows.
const CommandRow kCommandRows[kKeywordCount] = {
    {"OUTLOG", Command::OUTLOG, kText},
    {"LOGSTART", Command::LOGSTART, kText},
    {"LOGEND", Command::LOGEND, kText},
    {"LOGDROP", Command::LOGDROP, kNone},
    {"BREAK", Command::BREAK, kNone},
    {"NOBREAK", Command::NOBREAK, kNone},
    {"NOCASE", Command::NOCASE, kNone},
    {"REALCASE", Command::REALCASE, kNone},
    {"QUIT", Command::QUIT, kNone},
    {"GOTO", Command::GOTO, kLabel},
    {"JMP", Command::GOTO, kLabel},
    {"JE", Command::JE, kLabel},
    {"JNE", Command::JNE, kLabel},
    {"SUBJ", Command::SUBJ, kText},
    {"INSUBJ", Command::INSUBJ, kText},
    {"TONAME", Command::TONAME, kText},
    {"FROMNAME", Command::FROMNAME, kText},
    {"FROMADR", Command::FROMADR, kAddresses},
    {"FROMADR3D", Command::FROMADR3D, kAddresses},
    {"TOADR", Command::TOADR, kAddresses},
    {"TOADR3D", Command::TOADR3D, kAddresses},
    {"TOZONE", Command::TOZONE, kNumbers},
    {"TONET", Command::TONET, kNumbers},
    {"TONODE", Command::TONODE, kNumbers},
    {"TOPOINT", Command::TOPOINT, kNumbers},
    {"FROMZONE", Command::FROMZONE, kNumbers},
    {"FROMNET", Command::FROMNET, kNumbers},
    {"FROMNODE", Command::FROMNODE, kNumbers},
    {"FROMPOINT", Command::FROMPOINT, kNumbers},
    {"LOOP", Command::LOOP, kNone},
    {"DUPE", Command::DUPE, kNone},
    {"INTL", Command::INTL, kNone},
    {"MSGID", Command::MSGID, kNone},
    {"TOLISTED", Command::TOLISTED, kNone},
    {"FROMLISTED", Command::FROMLISTED, kNone},
    {"EMPTY", Command::EMPTY, kNone},
    {"INBODY", Command::INBODY, kText},
    {"MSGSIZE", Command::MSGSIZE, kNumber},
    {"UUE", Command::UUE, kNone},
    {"PVT", Command::PVT, kNone},
    {"CRA", Command::CRA, kNone},
    {"RCV", Command::RCV, kNone},
    {"SNT", Command::SNT, kNone},
    {"ATT", Command::ATT, kNone},
    {"TRS", Command::TRS, kNone},
    {"ORP", Command::ORP, kNone},
    {"K/S", Command::K_S, kNone},
    {"LOC", Command::LOC, kNone},
    {"HLD", Command::HLD, kNone},
    {"FRQ", Command::FRQ, kNone},
    {"RRQ", Command::RRQ, kNone},
    {"RRC", Command::RRC, kNone},
    {"ARQ", Command::ARQ, kNone},
    {"URQ", Command::URQ, kNone},
    {"ZON", Command::ZON, kNone},
    {"DIR", Command::DIR, kNone},
    {"LOK", Command::LOK, kNone},
    {"KFS", Command::KFS, kNone},
    {"CFM", Command::CFM, kNone},
    {"XMA", Command::XMA, kNone},
    {"IMM", Command::IMM, kNone},
    {"TFS", Command::TFS, kNone},
    {"A/S", Command::A_S, kNone},
    {"HUB", Command::HUB, kNone},
    {"MOVE", Command::MOVE, kFolder},
    {"COPY", Command::COPY, kFolder},
    {"SEMAPHORE", Command::SEMAPHORE, kNewFile},
    {"DELETE", Command::DELETE, kNone},
    {"DELETEATTACH", Command::DELETEATTACH, kNone},
    {"WRITETOJAMECHO", Command::WRITETOJAMECHO, kJam},
    {"APPENDTOFILE", Command::APPENDTOFILE, kTemplateToFile},
    {"BOUNCE", Command::BOUNCE, kTemplate},
    {"FORWARD", Command::FORWARD, kForward},
    {"MAKEMSG", Command::MAKEMSG, kMakeMessage},
    {"SETPVT", Command::SETPVT, kNone},
    {"CLEARPVT", Command::CLEARPVT, kNone},
    {"SETCRA", Command::SETCRA, kNone},
    {"CLEARCRA", Command::CLEARCRA, kNone},
    {"SETRCV", Command::SETRCV, kNone},
    {"CLEARRCV", Command::CLEARRCV, kNone},
    {"SETSNT", Command::SETSNT, kNone},
    {"CLEARSNT", Command::CLEARSNT, kNone},
    {"SETATT", Command::SETATT, kNone},
    {"CLEARATT", Command::CLEARATT, kNone},
    {"SETTRS", Command::SETTRS, kNone},
    {"CLEARTRS", Command::CLEARTRS, kNone},
    {"SETORP", Command::SETORP, kNone},
    {"CLEARORP", Command::CLEARORP, kNone},
    {"SETK/S", Command::SETK_S, kNone},
    {"CLEARK/S", Command::CLEARK_S, kNone},
    {"SETLOC", Command::SETLOC, kNone},
    {"CLEARLOC", Command::CLEARLOC, kNone},
    {"SETHLD", Command::SETHLD, kNone},
    {"CLEARHLD", Command::CLEARHLD, kNone},
    {"SETFRQ", Command::SETFRQ, kNone},
    {"CLEARFRQ", Command::CLEARFRQ, kNone},
    {"SETRRQ", Command::SETRRQ, kNone},
    {"CLEARRRQ", Command::CLEARRRQ, kNone},
    {"SETRRC", Command::SETRRC, kNone},
    {"CLEARRRC", Command::CLEARRRC, kNone},
    {"SETARQ", Command::SETARQ, kNone},
    {"CLEARARQ", Command::CLEARARQ, kNone},
    {"SETURQ", Command::SETURQ, kNone},
    {"CLEARURQ", Command::CLEARURQ, kNone},
    {"BUSYSYSTEMCHECK", Command::BUSYSYSTEMCHECK, kAddress},
    {"BUSYSYSTEMSET", Command::BUSYSYSTEMSET, kAddress},
    {"BUSYSYSTEMUNSET", Command::BUSYSYSTEMUNSET, kAddress},
    {"BUSYSYSTEMFLAGS", Command::BUSYSYSTEMFLAGS, kNone},
    {"NOBUSYSYSTEMFLAGS", Command::NOBUSYSYSTEMFLAGS, kNone},
    {"PACK", Command::PACK, kPack},
    {"PACKPKT", Command::PACKPKT, kPack},
    {"ATTACH", Command::ATTACH, kAttach},
    {"FREQ", Command::FREQ, kOptionalAddress},
    {"SETSUBJ", Command::SETSUBJ, kText},
    {"SETFROMNAME", Command::SETFROMNAME, kText},
    {"SETTONAME", Command::SETTONAME, kText},
    {"MAKEPKT", Command::MAKEPKT, kMakePacket},
    {"VIA", Command::VIA, kNone},
    {"INFROMNAME", Command::INFROMNAME, kText},
    {"INTONAME", Command::INTONAME, kText},
    {"EXEC", Command::EXEC, kExec},
    {"WRITETOFILE", Command::WRITETOFILE, kTemplateToFile},
    {"EXISTATTACH", Command::EXISTATTACH, kNone},
    {"SECOND", Command::SECOND, kNumber},
    {"MINUTE", Command::MINUTE, kNumber},
    {"HOUR", Command::HOUR, kNumber},
    {"STRIPPATH", Command::STRIPPATH, kNone},
    {"SETFROMZONE", Command::SETFROMZONE, kZone},
    {"SETTOZONE", Command::SETTOZONE, kZone},
    {"EXISTFILE", Command::EXISTFILE, kPattern},
};

const TokenEntry* command_tokens() {
    // Static, so the pointer handed out stays valid until the program ends, and later calls return
    // the same list. The extra element makes room for the end mark.
    static const std::array<TokenEntry, kKeywordCount + 1> tokens = [] {
        std::array<TokenEntry, kKeywordCount + 1> t{};
        for (int i = 0; i < kKeywordCount; ++i) {
            t[i] = TokenEntry{kCommandRows[i].keyword, static_cast<int32_t>(kCommandRows[i].value)};
        }
        // A null keyword ends the list, so a reader that has only the pointer can stop without
        // knowing the count.
        t[kKeywordCount] = TokenEntry{nullptr, 0};
        return t;
    }();
    return tokens.data();
}

namespace {

// Every script line of every message names a command: the keywords are
// folded once into a map instead of being compared one by one per line.
// The first row of a keyword wins, as in GetToken's walk down the table.
const std::unordered_map<std::string, Command>& folded_commands() {
    // The keys are folded here in the same way as lookup_command folds what it looks for; if the
    // two differed, keywords would no longer be found.
    static const std::unordered_map<std::string, Command> commands = [] {
        std::unordered_map<std::string, Command> map;
        for (const CommandRow& row : kCommandRows)
            map.try_emplace(ascii_upper(row.keyword), row.value);
        return map;
    }();
    return commands;
}

}  // namespace

std::span<const ArgumentField> command_arguments(Command command) {
    // Looked up for every command line a message runs: by value, not by a
    // walk down the rows. The first row of a value holds its fields.
    static const auto by_value = [] {
        // One slot for each value from 0 to kLastCommand. A value that has no row keeps its empty
        // span and so reads as a command without arguments.
        std::array<std::span<const ArgumentField>, kLastCommand + 1> fields{};
        // Walks backwards so that the first row of a value is written last and stays. GOTO is row
        // 9 and JMP row 10: JMP's fields go in first, then GOTO's replace them. The value is used
        // as an index without a check, so no row may have one below 0 or above kLastCommand.
        for (int i = kKeywordCount - 1; i >= 0; --i)
            fields[static_cast<size_t>(kCommandRows[i].value)] = kCommandRows[i].arguments;
        return fields;
    }();
    const auto value = static_cast<int32_t>(command);
    // A Command can be cast from any number, so the range is checked before indexing: -1 and
    // kLastCommand + 1 both give an empty span.
    if (value < 0 || value > kLastCommand)
        return {};
    return by_value[static_cast<size_t>(value)];
}

// The whole keyword must match apart from case: "k/s" folds to "K/S" and is found, while "SUBJX"
// gives Command::none even though SUBJ exists. The keyword must be a null-terminated string and
// not null; an empty one matches no row and also gives none.
Command lookup_command(const char* keyword) {
    const auto& commands = folded_commands();
    // Folded as GetToken folds: A-Z only; bytes above 127 stay.
    const auto found = commands.find(ascii_upper(keyword));
    return found == commands.end() ? Command::none : found->second;
}
