/*
 * Settles how urgent a message is and which letter stands for that in outbound names. A non-empty
 * word is decided by flavour_from_word alone, so an unknown word gives normal and does not fall
 * back to the message's own attributes.
 */
#include "tracker/delivery/flavour.h"

#include "common/ascii.h"
#include "formats/stored_message.h"

Flavour flavour_from_word(const std::string& word) {
    switch (word.empty() ? '\0' : ascii_upper(word.front())) {
        case 'I':
            return Flavour::immediate;
        case 'D':
            return Flavour::direct;
        case 'C':
            return Flavour::crash;
        case 'H':
            return Flavour::hold;
        default:
            return Flavour::normal;
    }
}

Flavour flavour_of_message(const MessageState& m) {
    // Each later test overwrites the earlier result, so their order is the precedence: kFlagIMM
    // together with kCrash ends as crash.
    Flavour f = Flavour::normal;
    const uint16_t attributes = m.file.header().attributes;
    if (m.analysis.flags & kFlagIMM)
        f = Flavour::immediate;
    if (m.analysis.flags & kFlagDIR)
        f = Flavour::direct;
    if (attributes & stored_message::kCrash)
        f = Flavour::crash;
    if (attributes & stored_message::kHold)
        f = Flavour::hold;
    return f;
}

Flavour chosen_flavour(const std::string& word, const MessageState& message) {
    return word.empty() ? flavour_of_message(message) : flavour_from_word(word);
}

char flavour_letter(Flavour flavour) {
    switch (flavour) {
        case Flavour::immediate:
            return 'i';
        case Flavour::direct:
            return 'd';
        case Flavour::crash:
            return 'c';
        case Flavour::hold:
            return 'h';
        case Flavour::normal:
            break;
    }
    // The normal flavour gets here through its break; 0 is the null character, not the digit '0'.
    return 0;
}
