// How urgently the mailer sends what we hand it: the flavour letter in the
// names of netmail packets (.out, .cut, ...) and flow files (.flo, .clo, ...).
#ifndef VORELIN_TRACKER_DELIVERY_FLAVOUR_H
#define VORELIN_TRACKER_DELIVERY_FLAVOUR_H

#include <string>

#include "tracker/state/message_state.h"

enum class Flavour { normal, immediate, direct, crash, hold };

// A script's flavour word: its first letter, any case (I, D, C, H); any
// other word is the normal flavour.
Flavour flavour_from_word(const std::string& word);

// The message's own choice: hold over crash over DIR over IMM over normal.
Flavour flavour_of_message(const MessageState& message);

// The word when there is one, else the message's choice.
Flavour chosen_flavour(const std::string& word, const MessageState& message);

// The flavour's letter in outbound names (outbound_extension); the normal
// flavour has none and is 0.
char flavour_letter(Flavour flavour);

#endif
