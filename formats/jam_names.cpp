/*
 * Two constant tables stand behind two lookups: a linear search turns a subfield identifier into
 * its name, and the attribute bits are handed out whole as a view. Nothing is built or changed at
 * run time, so the returned pointers and the span stay valid for the life of the program.
 */
#include "formats/jam_names.h"

namespace {

struct SubfieldName {
    uint16_t id;
    const char* name;
};

// The identifiers jump from 13 to 1000 and from 1000 to 2000, so a row's position cannot stand for
// its identifier.
constexpr SubfieldName kSubfields[] = {
    {0, "OADDRESS"},
    {1, "DADDRESS"},
    {2, "SENDERNAME"},
    {3, "RECEIVERNAME"},
    {4, "MSGID"},
    {5, "REPLYID"},
    {6, "SUBJECT"},
    {7, "PID"},
    {8, "TRACE"},
    {9, "ENCLOSEDFILE"},
    {10, "ENCLOSEDFILEWALIAS"},
    {11, "ENCLOSEDFREQ"},
    {12, "ENCLOSEDFILEWCARD"},
    {13, "ENCLOSEDINDIRECTFILE"},
    {1000, "EMBINDAT"},
    {2000, "FTSKLUDGE"},
    {2001, "SEENBY2D"},
    {2002, "PATH2D"},
    {2003, "FLAGS"},
    {2004, "TZUTCINFO"},
};

// No rows exist between 0x02000000 and 0x20000000, so a caller walking the table gets no name for
// those three bits.
constexpr JamAttributeBit kAttributes[] = {
    {"LOCAL", 0x00000001},       {"INTRANSIT", 0x00000002},  {"PRIVATE", 0x00000004},
    {"READ", 0x00000008},        {"SENT", 0x00000010},       {"KILLSENT", 0x00000020},
    {"ARCHIVESENT", 0x00000040}, {"HOLD", 0x00000080},       {"CRASH", 0x00000100},
    {"IMMEDIATE", 0x00000200},   {"DIRECT", 0x00000400},     {"GATE", 0x00000800},
    {"FILEREQUEST", 0x00001000}, {"FILEATTACH", 0x00002000}, {"TRUNCFILE", 0x00004000},
    {"KILLFILE", 0x00008000},    {"RECEIPTREQ", 0x00010000}, {"CONFIRMREQ", 0x00020000},
    {"ORPHAN", 0x00040000},      {"ENCRYPT", 0x00080000},    {"COMPRESS", 0x00100000},
    {"ESCAPED", 0x00200000},     {"FPU", 0x00400000},        {"TYPELOCAL", 0x00800000},
    {"TYPEECHO", 0x01000000},    {"TYPENET", 0x02000000},    {"NODISP", 0x20000000},
    {"LOCKED", 0x40000000},      {"DELETED", 0x80000000},
};

}  // namespace

const char* jam_subfield_name(uint16_t id) {
    for (const SubfieldName& s : kSubfields) {
        if (s.id == id)
            return s.name;
    }
    return "";
}

std::span<const JamAttributeBit> jam_attribute_bits() {
    return kAttributes;
}
