// The fifteen attribute bits that scripts know by keyword, each with the
// condition that tests it and the two actions that set and clear it. One
// table, so the tests and the edits can never disagree about a bit.
#ifndef VORELIN_TRACKER_SCRIPT_ATTRIBUTE_TABLE_H
#define VORELIN_TRACKER_SCRIPT_ATTRIBUTE_TABLE_H

#include <cstdint>
#include <span>

#include "common/command_table.h"
#include "formats/attribute_bits.h"

struct AttributeRow {
    uint16_t mask;
    Command test;
    Command set;
    Command clear;

    // As the scripts and the log write it: "K/S".
    const char* name() const { return attribute_bit_name(mask); }
};

std::span<const AttributeRow> attribute_rows();

// The row whose condition, SET or CLEAR action is `command`; null for any
// other command.
const AttributeRow* attribute_of(Command command);

#endif
