// SUBJ, TONAME, FROMNAME and their INxxx substring forms.
#ifndef VORELIN_TRACKER_SCRIPT_TEXT_CONDITIONS_H
#define VORELIN_TRACKER_SCRIPT_TEXT_CONDITIONS_H

#include "tracker/state/command_handlers.h"

void register_text_conditions(CommandHandlers& handlers);

#endif
