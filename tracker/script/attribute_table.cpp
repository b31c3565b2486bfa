#include "tracker/script/attribute_table.h"

#include "tracker/analysis/stored_message.h"

namespace {

using namespace stored_message;

// 0x0400 has no meaning and so no row.
constexpr AttributeRow kRows[] = {
    {"PVT", kPrivate, Command::PVT, Command::SETPVT, Command::CLEARPVT},
    {"CRA", kCrash, Command::CRA, Command::SETCRA, Command::CLEARCRA},
    {"RCV", kReceived, Command::RCV, Command::SETRCV, Command::CLEARRCV},
    {"SNT", kSent, Command::SNT, Command::SETSNT, Command::CLEARSNT},
    {"ATT", kFileAttached, Command::ATT, Command::SETATT, Command::CLEARATT},
    {"TRS", kInTransit, Command::TRS, Command::SETTRS, Command::CLEARTRS},
    {"ORP", kOrphan, Command::ORP, Command::SETORP, Command::CLEARORP},
    {"K/S", kKillSent, Command::K_S, Command::SETK_S, Command::CLEARK_S},
    {"LOC", kLocal, Command::LOC, Command::SETLOC, Command::CLEARLOC},
    {"HLD", kHold, Command::HLD, Command::SETHLD, Command::CLEARHLD},
    {"FRQ", kFileRequest, Command::FRQ, Command::SETFRQ, Command::CLEARFRQ},
    {"RRQ", kReturnReceiptRequest, Command::RRQ, Command::SETRRQ, Command::CLEARRRQ},
    {"RRC", kIsReturnReceipt, Command::RRC, Command::SETRRC, Command::CLEARRRC},
    {"ARQ", kAuditRequest, Command::ARQ, Command::SETARQ, Command::CLEARARQ},
    {"URQ", kUpdateRequest, Command::URQ, Command::SETURQ, Command::CLEARURQ},
};

}  // namespace

std::span<const AttributeRow> attribute_rows() {
    return kRows;
}

const AttributeRow* attribute_of(Command command) {
    for (const AttributeRow& row : kRows) {
        if (row.test == command || row.set == command || row.clear == command)
            return &row;
    }
    return nullptr;
}
