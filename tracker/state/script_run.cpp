#include "tracker/state/script_run.h"

void ScriptRun::apply_pending_modifiers() {
    // The order is fixed, whatever the order the prefixes were written in.
    if (pending_negation)
        current_result = !current_result;
    if (pending_and)
        current_result = saved_result && current_result;
    if (pending_or)
        current_result = saved_result || current_result;
    if (pending_xor)
        current_result = saved_result != current_result;
    pending_negation = pending_and = pending_or = pending_xor = false;
}
