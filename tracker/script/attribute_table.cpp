/*
 * Ties each attribute bit to its three script commands and looks rows up by command. Registration
 * of the actions walks all rows, while attribute_action goes back from the command it runs to its
 * row and compares it with the set command to learn which way to change the bit.
 */
#include "tracker/script/attribute_table.h"

#include "formats/stored_message.h"

namespace {

using namespace stored_message;

// A command must stand in one row only, since attribute_of returns the first hit.
constexpr AttributeRow kRows[] = {
    {kPrivate, Command::PVT, Command::SETPVT, Command::CLEARPVT},
    {kCrash, Command::CRA, Command::SETCRA, Command::CLEARCRA},
    {kReceived, Command::RCV, Command::SETRCV, Command::CLEARRCV},
    {kSent, Command::SNT, Command::SETSNT, Command::CLEARSNT},
    {kFileAttached, Command::ATT, Command::SETATT, Command::CLEARATT},
    {kInTransit, Command::TRS, Command::SETTRS, Command::CLEARTRS},
    {kOrphan, Command::ORP, Command::SETORP, Command::CLEARORP},
    {kKillSent, Command::K_S, Command::SETK_S, Command::CLEARK_S},
    {kLocal, Command::LOC, Command::SETLOC, Command::CLEARLOC},
    {kHold, Command::HLD, Command::SETHLD, Command::CLEARHLD},
    {kFileRequest, Command::FRQ, Command::SETFRQ, Command::CLEARFRQ},
    {kReturnReceiptRequest, Command::RRQ, Command::SETRRQ, Command::CLEARRRQ},
    {kIsReturnReceipt, Command::RRC, Command::SETRRC, Command::CLEARRRC},
    {kAuditRequest, Command::ARQ, Command::SETARQ, Command::CLEARARQ},
    {kUpdateRequest, Command::URQ, Command::SETURQ, Command::CLEARURQ},
};

}  // namespace

// The rows are static, so this span and the pointers from attribute_of stay valid for the whole
// program.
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
