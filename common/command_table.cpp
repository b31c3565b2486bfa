/*
 * Holds the keywords of the script language and offers two ways to find a command by them.
 * kCommandRows is the single source: command_tokens copies it, in order, into an array ended by a
 * null keyword, and folded_commands turns it into a hash map that lookup_command searches. Both
 * copies are built on first use and kept until the program ends, so a new keyword is added to the
 * table alone, along with kKeywordCount.
 */
#include "common/command_table.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/ascii.h"

// The third column is read by the test of command_arguments as well as by people: "-" means no
// arguments, otherwise each blank-separated word is one field. Brackets mark an optional field,
// double quotes a quoted one, and "..." is cut off before the names are compared. Two keywords may
// share a command, as JMP and GOTO do. The number of rows has to equal kKeywordCount: more do not
// compile, and fewer leave empty rows at the end that the loops below would still walk.
const CommandRow kCommandRows[kKeywordCount] = {
    {"OUTLOG", Command::OUTLOG, "text"},
    {"LOGSTART", Command::LOGSTART, "text"},
    {"LOGEND", Command::LOGEND, "text"},
    {"LOGDROP", Command::LOGDROP, "-"},
    {"BREAK", Command::BREAK, "-"},
    {"NOBREAK", Command::NOBREAK, "-"},
    {"NOCASE", Command::NOCASE, "-"},
    {"REALCASE", Command::REALCASE, "-"},
    {"QUIT", Command::QUIT, "-"},
    {"GOTO", Command::GOTO, "label"},
    {"JMP", Command::GOTO, "label"},
    {"JE", Command::JE, "label"},
    {"JNE", Command::JNE, "label"},
    {"SUBJ", Command::SUBJ, "text"},
    {"INSUBJ", Command::INSUBJ, "text"},
    {"TONAME", Command::TONAME, "text"},
    {"FROMNAME", Command::FROMNAME, "text"},
    {"FROMADR", Command::FROMADR, "addresses..."},
    {"FROMADR3D", Command::FROMADR3D, "addresses..."},
    {"TOADR", Command::TOADR, "addresses..."},
    {"TOADR3D", Command::TOADR3D, "addresses..."},
    {"TOZONE", Command::TOZONE, "numbers..."},
    {"TONET", Command::TONET, "numbers..."},
    {"TONODE", Command::TONODE, "numbers..."},
    {"TOPOINT", Command::TOPOINT, "numbers..."},
    {"FROMZONE", Command::FROMZONE, "numbers..."},
    {"FROMNET", Command::FROMNET, "numbers..."},
    {"FROMNODE", Command::FROMNODE, "numbers..."},
    {"FROMPOINT", Command::FROMPOINT, "numbers..."},
    {"LOOP", Command::LOOP, "-"},
    {"DUPE", Command::DUPE, "-"},
    {"INTL", Command::INTL, "-"},
    {"MSGID", Command::MSGID, "-"},
    {"TOLISTED", Command::TOLISTED, "-"},
    {"FROMLISTED", Command::FROMLISTED, "-"},
    {"EMPTY", Command::EMPTY, "-"},
    {"INBODY", Command::INBODY, "text"},
    {"MSGSIZE", Command::MSGSIZE, "number"},
    {"UUE", Command::UUE, "-"},
    {"PVT", Command::PVT, "-"},
    {"CRA", Command::CRA, "-"},
    {"RCV", Command::RCV, "-"},
    {"SNT", Command::SNT, "-"},
    {"ATT", Command::ATT, "-"},
    {"TRS", Command::TRS, "-"},
    {"ORP", Command::ORP, "-"},
    {"K/S", Command::K_S, "-"},
    {"LOC", Command::LOC, "-"},
    {"HLD", Command::HLD, "-"},
    {"FRQ", Command::FRQ, "-"},
    {"RRQ", Command::RRQ, "-"},
    {"RRC", Command::RRC, "-"},
    {"ARQ", Command::ARQ, "-"},
    {"URQ", Command::URQ, "-"},
    {"ZON", Command::ZON, "-"},
    {"DIR", Command::DIR, "-"},
    {"LOK", Command::LOK, "-"},
    {"KFS", Command::KFS, "-"},
    {"CFM", Command::CFM, "-"},
    {"XMA", Command::XMA, "-"},
    {"IMM", Command::IMM, "-"},
    {"TFS", Command::TFS, "-"},
    {"A/S", Command::A_S, "-"},
    {"HUB", Command::HUB, "-"},
    {"MOVE", Command::MOVE, "directory"},
    {"COPY", Command::COPY, "directory"},
    {"SEMAPHORE", Command::SEMAPHORE, "file"},
    {"DELETE", Command::DELETE, "-"},
    {"DELETEATTACH", Command::DELETEATTACH, "-"},
    {"WRITETOJAMECHO", Command::WRITETOJAMECHO,
     "base \"from-name\" from-address \"to-name\" template \"subject\""},
    {"APPENDTOFILE", Command::APPENDTOFILE, "template output-file"},
    {"BOUNCE", Command::BOUNCE, "template"},
    {"FORWARD", Command::FORWARD, "address [template] [to-name...]"},
    {"MAKEMSG", Command::MAKEMSG,
     "\"from-name\" from-address \"to-name\" to-address \"subject\" template"},
    {"SETPVT", Command::SETPVT, "-"},
    {"CLEARPVT", Command::CLEARPVT, "-"},
    {"SETCRA", Command::SETCRA, "-"},
    {"CLEARCRA", Command::CLEARCRA, "-"},
    {"SETRCV", Command::SETRCV, "-"},
    {"CLEARRCV", Command::CLEARRCV, "-"},
    {"SETSNT", Command::SETSNT, "-"},
    {"CLEARSNT", Command::CLEARSNT, "-"},
    {"SETATT", Command::SETATT, "-"},
    {"CLEARATT", Command::CLEARATT, "-"},
    {"SETTRS", Command::SETTRS, "-"},
    {"CLEARTRS", Command::CLEARTRS, "-"},
    {"SETORP", Command::SETORP, "-"},
    {"CLEARORP", Command::CLEARORP, "-"},
    {"SETK/S", Command::SETK_S, "-"},
    {"CLEARK/S", Command::CLEARK_S, "-"},
    {"SETLOC", Command::SETLOC, "-"},
    {"CLEARLOC", Command::CLEARLOC, "-"},
    {"SETHLD", Command::SETHLD, "-"},
    {"CLEARHLD", Command::CLEARHLD, "-"},
    {"SETFRQ", Command::SETFRQ, "-"},
    {"CLEARFRQ", Command::CLEARFRQ, "-"},
    {"SETRRQ", Command::SETRRQ, "-"},
    {"CLEARRRQ", Command::CLEARRRQ, "-"},
    {"SETRRC", Command::SETRRC, "-"},
    {"CLEARRRC", Command::CLEARRRC, "-"},
    {"SETARQ", Command::SETARQ, "-"},
    {"CLEARARQ", Command::CLEARARQ, "-"},
    {"SETURQ", Command::SETURQ, "-"},
    {"CLEARURQ", Command::CLEARURQ, "-"},
    {"BUSYSYSTEMCHECK", Command::BUSYSYSTEMCHECK, "address"},
    {"BUSYSYSTEMSET", Command::BUSYSYSTEMSET, "address"},
    {"BUSYSYSTEMUNSET", Command::BUSYSYSTEMUNSET, "address"},
    {"BUSYSYSTEMFLAGS", Command::BUSYSYSTEMFLAGS, "-"},
    {"NOBUSYSYSTEMFLAGS", Command::NOBUSYSYSTEMFLAGS, "-"},
    {"PACK", Command::PACK, "[flavour] [to-address] [from-address] [password]"},
    {"PACKPKT", Command::PACKPKT, "[flavour] [to-address] [from-address] [password]"},
    {"ATTACH", Command::ATTACH, "[flavour] [address] [prefix]"},
    {"FREQ", Command::FREQ, "[address]"},
    {"SETSUBJ", Command::SETSUBJ, "text"},
    {"SETFROMNAME", Command::SETFROMNAME, "text"},
    {"SETTONAME", Command::SETTONAME, "text"},
    {"MAKEPKT", Command::MAKEPKT,
     "\"from-name\" from-address \"to-name\" to-address \"subject\" area template packet-to "
     "[packet-from] [password]"},
    {"VIA", Command::VIA, "-"},
    {"INFROMNAME", Command::INFROMNAME, "text"},
    {"INTONAME", Command::INTONAME, "text"},
    {"EXEC", Command::EXEC, "program [arguments...]"},
    {"WRITETOFILE", Command::WRITETOFILE, "template output-file"},
    {"EXISTATTACH", Command::EXISTATTACH, "-"},
    {"SECOND", Command::SECOND, "number"},
    {"MINUTE", Command::MINUTE, "number"},
    {"HOUR", Command::HOUR, "number"},
    {"STRIPPATH", Command::STRIPPATH, "-"},
    {"SETFROMZONE", Command::SETFROMZONE, "number"},
    {"SETTOZONE", Command::SETTOZONE, "number"},
    {"EXISTFILE", Command::EXISTFILE, "pattern"},
};

// The returned pointer stays valid for the whole run, because the array is a static local that is
// filled once, on the first call. Callers must not free it.
const TokenEntry* command_tokens() {
    // One entry longer than the table, to make room for the end mark.
    static const std::array<TokenEntry, kKeywordCount + 1> tokens = [] {
        std::array<TokenEntry, kKeywordCount + 1> t{};
        for (int i = 0; i < kKeywordCount; ++i) {
            // Entry i comes from row i, so a walk from the front meets the keywords in table
            // order. The command is stored as a plain 32-bit number and has to be cast back to
            // Command.
            t[i] = TokenEntry{kCommandRows[i].keyword, static_cast<int32_t>(kCommandRows[i].value)};
        }
        // The null keyword ends the list, so a walk needs no count. Whoever reads the entries has
        // to test the keyword for null before comparing it.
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
    // Filled once, on the first call, and constant from then on; C++ makes sure that even calls
    // from several threads at once build it a single time.
    static const std::unordered_map<std::string, Command> commands = [] {
        std::unordered_map<std::string, Command> map;
        // try_emplace leaves a key that is already there untouched, which is what lets the first
        // row win; assigning through operator[] would let the last one win. The keys are folded
        // here just as lookup_command folds its argument, and the two have to stay alike or
        // keywords would no longer be found.
        for (const CommandRow& row : kCommandRows)
            map.try_emplace(ascii_upper(row.keyword), row.value);
        return map;
    }();
    return commands;
}

}  // namespace

// Matches the whole keyword, with no trimming and no prefixes: "setk/s" gives SETK_S, while "SETK"
// gives none. The keyword has to be a NUL-terminated string and not null, since its length is
// taken before the search.
Command lookup_command(const char* keyword) {
    const auto& commands = folded_commands();
    // Folded as GetToken folds: A-Z only; bytes above 127 stay.
    const auto found = commands.find(ascii_upper(keyword));
    // An unknown keyword is an ordinary result, not an error: the caller gets Command::none and
    // decides what to do with the line.
    return found == commands.end() ? Command::none : found->second;
}
