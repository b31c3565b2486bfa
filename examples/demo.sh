#!/bin/sh
# Lays the example node out afresh in a work directory, compiles its
# configuration and nodelist, runs the tracker over its mail and reports
# what happened. Usage: demo.sh <directory of the built programs> <work directory>
set -eu
LC_ALL=C
export LC_ALL

bin=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"
cp -R "$here/node/." "$work/"
cd "$work"
# Folders that hold nothing until the tracker writes into them.
mkdir -p netmail/out netmail/bad flags jam outbound/pkt inbound

section() { printf '\n==== %s\n' "$1"; }

# field FILE OFFSET WIDTH: a NUL-terminated text of a message header.
field() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null | tr -d '\000'; }

show_message() {
    printf '%s\n' "--- $1"
    printf '  From    : %s\n' "$(field "$1" 0 36)"
    printf '  To      : %s\n' "$(field "$1" 36 36)"
    printf '  Subject : %s\n' "$(field "$1" 72 72)"
    printf '  Date    : %s\n' "$(field "$1" 144 20)"
    printf '  Attrs   : 0x%04x\n' "$(od -An -tu2 -j186 -N2 "$1" | tr -d ' ')"
    # The text, control lines shown with @ instead of the SOH byte.
    tail -c +191 "$1" | tr -d '\000' | tr '\r\001' '\n@' | sed 's/^/  | /'
    printf '\n'
}

section "vorelincfg: vorelin.conf -> vorelin.cfg, .aka, .msk, .dmn"
"$bin/vorelincfg"

section "KOBLEX: koblex.ctl -> vorelin.ndx"
"$bin/KOBLEX" | tail -n 2
printf '%s records in vorelin.ndx\n' "$(( $(wc -c < vorelin.ndx) / 8 ))"

section "vorelincfg --check: the scripts, the files they name, the node index"
"$bin/vorelincfg" --check

section "The mailer's inbound: packets just received"
"$bin/make_incoming" inbound
for p in inbound/*.pkt; do
    "$bin/show_packet" "$p"
done

# The inbound by its full name: the unpacked file attach names its file
# there, and the mailer reads the flow file from a directory of its own.
section "vorelinn /Q /U <node>/inbound netmail"
"$bin/vorelinn" /Q /U "$(pwd -P)/inbound" netmail
printf 'exit code 0, busy flag %s\n' "$(test -e vorelin.bsy && echo left behind || echo removed)"

section "The log (vorelin.log)"
tr -d '\r' < vorelin.log

section "Files of the node after the run"
find . -type f ! -path './scripts/*' ! -path './templates/*' ! -path './nodelist/*' | sort

section "Messages in the scanned folder and the mailer's folders"
for f in $(ls netmail/*.msg netmail/out/*.msg netmail/bad/*.msg 2>/dev/null | sort -V); do
    show_message "$f"
done

section "The JAM area jam/local"
ls -l jam

section "The outbound"
find outbound -type f | sort
for f in $(find outbound -type f | sort); do
    case "$f" in
    *.out | *.?ut | *.pkt) "$bin/show_packet" "$f" ;;
    *.flo | *.?lo) printf '=== %s\n' "$f"; tr -d '\r' < "$f" ;;
    esac
done

# Last, what a sysop looks at: the node's status as one page.
section "The status page: vorelinview --html status.html"
"$bin/vorelinview" --html status.html
printf 'The page of the node: %s\n' "$(pwd -P)/status.html"
