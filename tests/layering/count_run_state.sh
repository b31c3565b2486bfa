#!/bin/sh
# A ratchet on the headers of the tracker that take the whole run state
# (`Tracker&`): their number may only fall. When a change brings it below
# the limit, the limit is lowered to the new number in the same change, so
# that no later change can bring it back up. Prints the headers and fails
# when there are more than the limit, or fewer.
cd "${1:-.}" || exit 2

limit=8

found=$(grep -l 'Tracker&' $(find tracker -name '*.h' ! -path tracker/state/tracker.h | sort))
count=$(printf '%s\n' "$found" | grep -c .)

if [ "$count" -gt "$limit" ]; then
    printf '%s\n' "$found"
    echo "$count headers take the whole run state; at most $limit may. Pass what the function uses."
    exit 1
fi
if [ "$count" -lt "$limit" ]; then
    echo "$count headers take the whole run state: lower the limit in $0 to $count."
    exit 1
fi
echo "$count headers take the whole run state."
