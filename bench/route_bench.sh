#!/usr/bin/env bash
# Routes a generated netmail folder of 1,000, 10,000 and 50,000 stored
# messages with the script "TOLISTED / PACK / DELETE" against a node index of
# 50,000 records, and prints, for each size, the wall time, the messages per
# second, the peak memory and the CPU time of vorelinn, side by side with
# crashmail SCAN exporting an identical copy of the messages to a
# BinkleyStyle outbound and with `cp -r` of the folder (the floor set by the
# disk). DELETE removes every message: `rm -r` of the copied folder, once it
# is on the disk, shows what removing that many files costs on this disk (on
# a file system that discards freed blocks at once, far more than copying
# them). vorelinn+j is the same run keeping a journal (`Journal
# vorelin.journal`), started afresh; the two take turns, run after run, so
# that both meet the same load, and a last line gives what the journal
# costs in time and in CPU.
#
#   bench/route_bench.sh [directory of the built programs] [sizes...]
#
# The default programs are the release build (`make release`). RUNS=N runs
# every program N times on fresh copies of the same messages and prints the
# median time, the highest peak and the median CPU time, user and system
# (default 1: one run each). JOURNAL=0 runs vorelinn without the journal
# only, JOURNAL=1 with it only; both by default.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(realpath "${1:-$here/../build/release/bin}")"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 50000)
journal="${JOURNAL:-both}"
case "$journal" in
0 | 1 | both) ;;
*) echo "JOURNAL must be 0 (without the journal), 1 (with it) or unset (both), not '$journal'." >&2; exit 1 ;;
esac

source "$here/bench_lib.sh"
require_programs vorelinn vorelincfg KOBLEX make_netmail

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

node="$work/node"
make_node "$node" TOLISTED PACK DELETE
records=$(( $(stat -c %s "$node/vorelin.ndx") / 8 ))
# The same node keeping a journal, to show what it costs.
journal_node="$work/journal_node"
cp -r "$node" "$journal_node"
echo 'Journal      vorelin.journal' >> "$journal_node/vorelin.conf"
(cd "$journal_node" && "$bin/vorelincfg" > /dev/null)

if [ "$runs" = 1 ]; then
    echo "node index: $records records; script: TOLISTED, PACK, DELETE; one run each, warm cache"
else
    echo "node index: $records records; script: TOLISTED, PACK, DELETE;" \
        "median of $runs runs each, warm cache"
fi
printf '%-8s %-10s %9s %12s %10s %9s\n' messages program seconds 'messages/s' 'peak MB' 'CPU s'
# What each program starts from, made off the clock: no copy yet for cp -r,
# and a fresh copy of the generated messages for the others.
no_copy() {
    rm -rf "$work/copy"
    sync
}
fresh_remove() {
    rm -rf "$work/copy"
    cp -r "$work/messages" "$work/copy"
    sync
}
fresh_vorelinn() {
    rm -rf "$node/netmail" "$node/outbound" "$node/outbound."* "$node/vorelin.log"
    cp -r "$work/messages" "$node/netmail"
    sync
}
fresh_journal_vorelinn() {
    rm -rf "$journal_node/netmail" "$journal_node/outbound" "$journal_node/outbound."* \
        "$journal_node/vorelin.log" "$journal_node/vorelin.journal"*
    cp -r "$work/messages" "$journal_node/netmail"
    sync
}
fresh_crashmail() {
    rm -rf "$work/crashmail"
    mkdir -p "$work/crashmail"
    cp -r "$work/messages" "$work/crashmail/netmail"
    crashmail_prefs "$work/crashmail"
    sync
}

for n in "${sizes[@]}"; do
    rm -rf "$work/messages"
    mkdir -p "$work/messages"
    "$bin/make_netmail" "$work/messages" "$n"

    row() {
        local program="$1" result="$2"
        local seconds
        seconds="$(seconds_of "$result")"
        printf '%-8s %-10s %9s %12s %10s %9s\n' "$n" "$program" "$seconds" \
            "$(rate "$n" "$seconds")" "$(peak_mb_of "$result")" "$(cpu_of "$result")"
    }
    row cp-r "$(repeat no_copy "$work" cp -r "$work/messages" "$work/copy")"
    row rm-r "$(repeat fresh_remove "$work" rm -r "$work/copy")"
    # Without the journal and with it, turn about.
    plain=() journaled=()
    for ((i = 0; i < runs; i++)); do
        if [ "$journal" != 1 ]; then
            fresh_vorelinn
            plain+=("$(measure "$node" "$bin/vorelinn" /Q)")
        fi
        if [ "$journal" != 0 ]; then
            fresh_journal_vorelinn
            journaled+=("$(measure "$journal_node" "$bin/vorelinn" /Q)")
        fi
    done
    [ "$journal" = 1 ] || row vorelinn "$(median_of "${plain[@]}")"
    [ "$journal" = 0 ] || row vorelinn+j "$(median_of "${journaled[@]}")"
    if command -v crashmail > /dev/null; then
        row crashmail "$(repeat fresh_crashmail "$work/crashmail" crashmail SETTINGS \
            "$work/crashmail/crashmail.prefs" SCAN)"
    else
        printf '%-8s %-10s %s\n' "$n" crashmail "not installed (apt-get install crashmail)"
    fi
    if [ "$journal" = both ]; then
        without="$(median_of "${plain[@]}")" with="$(median_of "${journaled[@]}")"
        echo "         the journal costs $(percent "$(seconds_of "$with")" "$(seconds_of "$without")")" \
            "in time, $(percent "$(cpu_of "$with")" "$(cpu_of "$without")") in CPU"
    fi
    ran="$node"
    [ "$journal" != 1 ] || ran="$journal_node"
    left=$(find "$ran/netmail" -name '*.msg' | wc -l)
    packets=$(find "$ran/outbound"* -name '*.out' 2> /dev/null | wc -l)
    echo "         vorelinn left $left unlisted messages and wrote $packets packets"
    if [ -f "$work/crashmail/crashmail.log" ]; then
        echo "         crashmail: $(find "$work/crashmail"/outbound* -type f | wc -l) files in its outbound;" \
            "$(grep -c 'Scanning' "$work/crashmail/crashmail.log" || true) scan lines in its log"
    fi
done
