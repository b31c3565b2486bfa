#!/usr/bin/env bash
# Writes an FTS-0005 nodelist of a given number of entries (default 50,000)
# to standard output: zones, regions, hosts, hubs and nodes with the usual
# flags, comment lines, CR LF line ends and the end-of-file byte 0x1A.
set -euo pipefail
entries="${1:-50000}"

awk -v entries="$entries" '
function line(text) { printf "%s\r\n", text }
function entry(prefix, number, name) {
    line(sprintf("%s,%d,%s,Somewhere_City,Sysop_%d,1-555-555-%04d,33600,CM,XA,V34,IBN,INA:bbs%d.example.org",
                 prefix, number, name, count, count % 10000, count))
    count++
}
BEGIN {
    count = 0
    line(";A FidoNet Nodelist for Friday, January 1, 2027 -- Day number 001 : 12345")
    line(";A")
    line(";S Generated for the nodelist compiler benchmark.")
    line(";A")
    for (zone = 1; count < entries; zone++) {
        entry("Zone", zone, "Zone_Coordinator")
        for (region = 1; region <= 9 && count < entries; region++) {
            entry("Region", zone * 10 + region, "Regional_Hub")
            for (host = 1; host <= 40 && count < entries; host++) {
                line(";S Net " (zone * 100 + region) * 10 + host)
                entry("Host", (zone * 100 + region) * 10 + host, "Net_Host")
                for (node = 1; node <= 120 && count < entries; node++) {
                    if (node % 40 == 1)
                        entry("Hub", node * 10, "Net_Hub")
                    else if (node % 37 == 0)
                        entry("Pvt", node * 10, "Private_Node")
                    else if (node % 53 == 0)
                        entry("Down", node * 10, "Down_Node")
                    else if (node % 71 == 0)
                        entry("Hold", node * 10, "Held_Node")
                    else
                        entry("", node * 10, "Some_BBS")
                }
            }
        }
    }
    printf "%c", 26
}'
