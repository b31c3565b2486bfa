// The script language's commands: their values and the keyword table the
// runner looks them up in (GOTO and JMP share one value), each row with the
// fields its command takes. The row is the one description of a command's
// words: its handler takes them through it, `vorelincfg --check` checks
// them with it, and the reference documentation shows its summary.
//
// To add a command:
//  1. give it the next value here and raise kLastCommand and kKeywordCount;
//  2. add its row at the end of kCommandRows (command_table.cpp) with its
//     keyword and fields, reusing a field list where one fits;
//  3. write its handler in the module of the tracker that owns it, take the
//     arguments with ScriptContext::next_argument (next_path_argument for a
//     file or folder) and add it in that module's register function;
//  4. describe it in doc/tables/commands.txt and the guide's command
//     reference, in the order of the rows (tests hold both to this table).
#ifndef VORELIN_COMMON_COMMAND_TABLE_H
#define VORELIN_COMMON_COMMAND_TABLE_H

#include <cstdint>
#include <span>

#include "common/command_arguments.h"
#include "stringlib/quarvel.h"

enum class Command : int32_t {
    none = 0,
    OUTLOG = 1,
    LOGSTART = 2,
    LOGEND = 3,
    LOGDROP = 4,
    BREAK = 5,
    NOBREAK = 6,
    NOCASE = 7,
    REALCASE = 8,
    QUIT = 9,
    GOTO = 10,
    JE = 11,
    JNE = 12,
    SUBJ = 13,
    INSUBJ = 14,
    TONAME = 15,
    FROMNAME = 16,
    FROMADR = 17,
    FROMADR3D = 18,
    TOADR = 19,
    TOADR3D = 20,
    TOZONE = 21,
    TONET = 22,
    TONODE = 23,
    TOPOINT = 24,
    FROMZONE = 25,
    FROMNET = 26,
    FROMNODE = 27,
    FROMPOINT = 28,
    LOOP = 29,
    DUPE = 30,
    INTL = 31,
    MSGID = 32,
    TOLISTED = 33,
    FROMLISTED = 34,
    EMPTY = 35,
    INBODY = 36,
    MSGSIZE = 37,
    UUE = 38,
    PVT = 39,
    CRA = 40,
    RCV = 41,
    SNT = 42,
    ATT = 43,
    TRS = 44,
    ORP = 45,
    K_S = 46,
    LOC = 47,
    HLD = 48,
    FRQ = 49,
    RRQ = 50,
    RRC = 51,
    ARQ = 52,
    URQ = 53,
    ZON = 54,
    DIR = 55,
    LOK = 56,
    KFS = 57,
    CFM = 58,
    XMA = 59,
    IMM = 60,
    TFS = 61,
    A_S = 62,
    HUB = 63,
    MOVE = 64,
    COPY = 65,
    SEMAPHORE = 66,
    DELETE = 67,
    DELETEATTACH = 68,
    WRITETOJAMECHO = 69,
    APPENDTOFILE = 70,
    BOUNCE = 71,
    FORWARD = 72,
    MAKEMSG = 73,
    SETPVT = 74,
    CLEARPVT = 75,
    SETCRA = 76,
    CLEARCRA = 77,
    SETRCV = 78,
    CLEARRCV = 79,
    SETSNT = 80,
    CLEARSNT = 81,
    SETATT = 82,
    CLEARATT = 83,
    SETTRS = 84,
    CLEARTRS = 85,
    SETORP = 86,
    CLEARORP = 87,
    SETK_S = 88,
    CLEARK_S = 89,
    SETLOC = 90,
    CLEARLOC = 91,
    SETHLD = 92,
    CLEARHLD = 93,
    SETFRQ = 94,
    CLEARFRQ = 95,
    SETRRQ = 96,
    CLEARRRQ = 97,
    SETRRC = 98,
    CLEARRRC = 99,
    SETARQ = 100,
    CLEARARQ = 101,
    SETURQ = 102,
    CLEARURQ = 103,
    BUSYSYSTEMCHECK = 104,
    BUSYSYSTEMSET = 105,
    BUSYSYSTEMUNSET = 106,
    BUSYSYSTEMFLAGS = 107,
    NOBUSYSYSTEMFLAGS = 108,
    PACK = 109,
    PACKPKT = 110,
    ATTACH = 111,
    FREQ = 112,
    SETSUBJ = 113,
    SETFROMNAME = 114,
    SETTONAME = 115,
    MAKEPKT = 116,
    VIA = 117,
    INFROMNAME = 118,
    INTONAME = 119,
    EXEC = 120,
    WRITETOFILE = 121,
    EXISTATTACH = 122,
    SECOND = 123,
    MINUTE = 124,
    HOUR = 125,
    STRIPPATH = 126,
    SETFROMZONE = 127,
    SETTOZONE = 128,
    EXISTFILE = 129,
};

inline constexpr int32_t kLastCommand = 129;
inline constexpr int kKeywordCount = 130;

struct CommandRow {
    const char* keyword;
    Command value;
    std::span<const ArgumentField> arguments;  // in the order they are taken
};

// Every keyword in command-value order.
extern const CommandRow kCommandRows[kKeywordCount];

// The same keywords as a keyword table for GetToken, ended by a zero row.
const TokenEntry* command_tokens();

// The command of a keyword in any letter case; Command::none when unknown.
Command lookup_command(const char* keyword);

// The fields of `command` in the order they are taken; none for a command
// without arguments or for Command::none.
std::span<const ArgumentField> command_arguments(Command command);

#endif
