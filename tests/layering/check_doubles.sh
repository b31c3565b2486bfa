#!/bin/sh
# No test double in the programs: the classes that testing/ defines are
# defined nowhere in a program or in a library the programs are made of,
# under any namespace. Read from the symbols of the built files; prints
# every file that holds one and fails when any does.
# Usage: check_doubles.sh libtesting.a program-or-library...
[ $# -ge 2 ] || { echo "usage: $0 testing-library program-or-library..." >&2; exit 2; }
kit=$1
shift

# The classes of the kit, from the symbols it defines ("testkit::FaultFileSystem::open" gives
# FaultFileSystem).
doubles=$(nm -C --defined-only "$kit" | sed -n 's/.*testkit::\([A-Za-z_][A-Za-z_0-9]*\)::.*/\1/p' |
          sort -u)
if [ -z "$doubles" ]; then
    echo "$kit defines no class of the kit: nothing to look for"
    exit 2
fi
pattern=$(echo "$doubles" | tr '\n' '|' | sed 's/|$//')

bad=0
for file in "$@"; do
    found=$(nm -C --defined-only "$file" 2>/dev/null |
            grep -E "(^|[ :])(testkit::|($pattern)::)" | sed 's/^[0-9a-f]* [A-Za-z] //' |
            head -3)
    if [ -n "$found" ]; then
        echo "$file holds a test double:"
        echo "$found"
        bad=1
    fi
done
exit $bad
