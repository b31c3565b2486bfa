// The families of conditions, one file each; register_conditions adds them
// all to the dispatch.
#ifndef VORELIN_TRACKER_SCRIPT_CONDITION_FAMILIES_H
#define VORELIN_TRACKER_SCRIPT_CONDITION_FAMILIES_H

#include "tracker/script/command_handlers.h"

// SUBJ, TONAME, FROMNAME and their INxxx substring forms.
void register_text_conditions(CommandHandlers& handlers);
// Address lists (FROMADR, TOADR, their 3D forms) and number lists (TOZONE...).
void register_address_conditions(CommandHandlers& handlers);
// What the reader found: LOOP, DUPE, VIA, INTL, MSGID, EMPTY, UUE, the
// listing tests, the attribute bits and the FLAGS words.
void register_message_flag_conditions(CommandHandlers& handlers);
// INBODY and MSGSIZE, which read the message file itself.
void register_body_conditions(CommandHandlers& handlers);
// EXISTATTACH and EXISTFILE.
void register_file_conditions(CommandHandlers& handlers);
// SECOND, MINUTE, HOUR.
void register_time_conditions(CommandHandlers& handlers);

#endif
