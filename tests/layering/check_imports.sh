#!/bin/sh
# The binding between the programs and the library: vorelinn and KOBLEX
# import substr and GetToken from it, ZEMBRAL substr only, and the library
# exports its five functions and nothing else. Read from the dynamic symbols
# of the built files; prints what differs and fails when anything does.
# Usage: check_imports.sh libquarvel.so vorelinn KOBLEX ZEMBRAL
[ $# -eq 4 ] || { echo "usage: $0 library vorelinn KOBLEX ZEMBRAL" >&2; exit 2; }
library=$1

functions='^(substr|substr_ex|GetToken|IsInteger|is_digit)$'

# The library's functions among the symbols `nm -D` lists with `$2`.
symbols() {
    nm -D "$2" "$1" | awk '{ print $NF }' | sed 's/@.*//' | grep -E "$functions" | sort | tr '\n' ' '
}

bad=0
expect() {
    what=$1 found=$2 wanted=$3
    if [ "$found" != "$wanted" ]; then
        echo "$what: $found(wanted: $wanted)"
        bad=1
    fi
}

expect "libquarvel.so exports" "$(symbols "$library" --defined-only)" \
    "GetToken IsInteger is_digit substr substr_ex "
expect "vorelinn imports" "$(symbols "$2" --undefined-only)" "GetToken substr "
expect "KOBLEX imports" "$(symbols "$3" --undefined-only)" "GetToken substr "
expect "ZEMBRAL imports" "$(symbols "$4" --undefined-only)" "substr "
exit $bad
