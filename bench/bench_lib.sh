# Pieces the routing benchmarks share: a node of the tracker with a node
# index, a crashmail configuration exporting to a BinkleyStyle outbound,
# and timing runs with their medians. Sourced, not run; the caller sets
# `work` (a scratch directory), `bin` (the built programs) and `here`.

# require_programs NAME...: each must be in $bin.
require_programs() {
    local program
    for program in "$@"; do
        if [ ! -x "$bin/$program" ]; then
            echo "No $program in $bin: run make release first, or name the directory." >&2
            exit 1
        fi
    done
    if [ ! -x /usr/bin/time ]; then
        echo "GNU time (/usr/bin/time, Debian package time) is needed for the peak memory." >&2
        exit 1
    fi
}

# make_node DIR SCRIPT-LINES...: the node 2:5020/100 (zone 1 in
# outbound.001) with one script of the given lines and a node index of
# 50,000 records compiled from a generated nodelist.
make_node() {
    local node="$1"
    shift
    mkdir -p "$node/nodelist"
    "$here/make_nodelist.sh" 50000 > "$node/nodelist/NODELIST.001"
    echo 'NODELISTMASKNUMERIC nodelist/NODELIST.*' > "$node/koblex.ctl"
    cat > "$node/vorelin.conf" << 'CONF'
ScanMask     netmail/*.msg
LogFile      vorelin.log
MainAddress  2:5020/100
LogLevels    !^-#+&%@
Script       route.scr
Domain       fidonet  outbound  2  1,2,3,4,5,6  Default OwnZonePlain
CONF
    printf '%s\n' "$@" > "$node/route.scr"
    (cd "$node" && "$bin/vorelincfg" > /dev/null && "$bin/KOBLEX" > /dev/null)
}

# crashmail_prefs DIR [EXTRA-LINE...]: crashmail as 2:5020/100, its netmail
# area DIR/netmail exported straight to each destination.
crashmail_prefs() {
    local d="$1"
    shift
    mkdir -p "$d/outbound" "$d/tmp" "$d/inbound"
    cat > "$d/crashmail.prefs" << PREFS
SYSOP "Sysop"
LOGFILE "$d/crashmail.log"
LOGLEVEL 3
DUPEFILE "$d/dupes" 200
DUPEMODE IGNORE
STATSFILE "$d/crashmail.stats"
INBOUND "$d/inbound"
OUTBOUND "$d/outbound"
TEMPDIR "$d/tmp"
CREATEPKTDIR "$d/tmp"
PACKETDIR "$d/outbound"
AKA 2:5020/100
DOMAIN "FidoNet"
ROUTE "*:*/*.*" "*:*/*.*" 2:5020/100
NETMAIL "NETMAIL" 2:5020/100 MSG "$d/netmail"
PREFS
    if [ $# -gt 0 ]; then printf '%s\n' "$@" >> "$d/crashmail.prefs"; fi
}

runs="${RUNS:-1}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a number of runs, not '$runs'." >&2; exit 1; }

# measure DIR COMMAND...: "seconds peak-kB cpu-seconds" of one run (the
# CPU time is user and system together), output to a file.
measure() {
    local dir="$1"
    shift
    (cd "$dir" && /usr/bin/time -f '%e %M %U %S' -o "$work/time.txt" "$@" > "$work/console.txt" 2>&1)
    awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/time.txt"
}

# median_of RESULTS...: "seconds peak-kB cpu-seconds" of several runs as
# one: the median time, the highest peak and the median CPU time.
median_of() {
    median_column() {
        printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }' | sort -n |
            awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    }
    echo "$(median_column 1 "$@") $(printf '%s\n' "$@" | awk '$2 > m { m = $2 } END { print m }')" \
        "$(median_column 3 "$@")"
}

# The parts of a result.
seconds_of() { awk '{ print $1 }' <<< "$1"; }
peak_mb_of() { awk '{ printf "%.1f", $2 / 1024 }' <<< "$1"; }
cpu_of() { awk '{ print $3 }' <<< "$1"; }

# repeat SETUP DIR COMMAND...: SETUP (untimed) and then the measured run,
# `runs` times; the median of them.
repeat() {
    local setup="$1" results=() i
    shift
    for ((i = 0; i < runs; i++)); do
        "$setup"
        results+=("$(measure "$@")")
    done
    median_of "${results[@]}"
}

rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.0f", n / s; else print "-" }'; }

# ratio A B: A / B to two places, "-" when B is nothing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# percent A B: how much more A is than B, as "+12%" ("-" when B is nothing).
percent() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%+.0f%%", (a / b - 1) * 100; else print "-" }'; }
