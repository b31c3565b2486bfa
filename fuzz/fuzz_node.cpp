/*
 * Builds the example node in memory and holds the helpers the fuzz targets share. The node's text
 * configuration is picked out while its files are laid out, parsed, given another script list if
 * the caller names one, and encoded into the binary files; KOBLEX then runs over the same file
 * system, which is returned as the finished node. A fault in any of these steps aborts the
 * process, so a target does not start on a half-built node.
 */
#include "fuzz/fuzz_node.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "formats/config_set.h"
#include "indextools/compiler/koblex.h"
#include "setup/conf_parser.h"
#include "testing/string_console.h"

namespace fuzzing {
namespace {

// Each jump has its label further down: dupe, unlisted, noattach and done. The template path is
// spelled out in the commands, so it must change together with kEveryMacroTemplate. The second
// MAKEPKT is one command over two literals: the first ends in a space, not a line end.
const char kEveryCommandText[] =
    "; conditions of every kind, then every action that writes\n"
    "NOBREAK\n"
    "OUTLOG ~FN (~FA, ~F3) to ~DN (~DA, ~D3): ~HS on ~HD\n"
    "LOGSTART <~LH:~L0M:~L0S ~LA ~LOx ~LWx ~LYx ~LY2>\n"
    "LOGEND [~N ~V ~~]\n"
    "OUTLOG \"~HS\" ~L0Y2\n"
    "LOGDROP\n"
    "NOCASE\n"
    "DUPE\n"
    "|LOOP\n"
    "JE dupe\n"
    "INTL\n"
    "&MSGID\n"
    "^EMPTY\n"
    "-INBODY hello\n"
    "MSGSIZE 300\n"
    "UUE\n"
    "PVT\n"
    "|CRA\n"
    "&RCV\n"
    "^SNT\n"
    "-ATT\n"
    "|HLD\n"
    "|LOC\n"
    "|ZON\n"
    "|KFS\n"
    "|IMM\n"
    "|VIA\n"
    "INFROMNAME ~DN\n"
    "INTONAME sysop\n"
    "SUBJ ~FN\n"
    "INSUBJ \"~DN\"\n"
    "TONAME ~DN\n"
    "FROMNAME sysop\n"
    "FROMADR 2:5020/1 2:5030/1.1 ~FA\n"
    "TOADR 2:5020/100 2:5020/100.1 ~DA@fidonet\n"
    "TOZONE 1 2 3\n"
    "TONET 5020\n"
    "TONODE 100\n"
    "TOPOINT 0 1\n"
    "FROMZONE 2\n"
    "FROMNET 5020 5030\n"
    "FROMNODE 1\n"
    "FROMPOINT 0\n"
    "SECOND 3\n"
    "MINUTE 7\n"
    "HOUR 8\n"
    "EXISTFILE netmail/*.msg\n"
    "EXISTATTACH\n"
    "BUSYSYSTEMCHECK ~FA\n"
    "FROMLISTED\n"
    "&TOLISTED\n"
    "JNE unlisted\n"
    "COPY netmail/copy\n"
    "SETSUBJ Re: ~HS\n"
    "SETFROMNAME ~DN\n"
    "SETTONAME ~FN\n"
    "SETTOZONE 2\n"
    "SETFROMZONE 2\n"
    "STRIPPATH\n"
    "SETPVT\n"
    "CLEARHLD\n"
    "SETK/S\n"
    "CLEARK/S\n"
    "SEMAPHORE flags/~LH.flg\n"
    "SEMAPHORE flags/~FN\n"
    "WRITETOFILE templates/every.tpl out/~HS\n"
    "APPENDTOFILE templates/every.tpl out/all.txt\n"
    "WRITETOJAMECHO jam/local \"Vorelin Robot\" 2:5020/100 \"~FN\" templates/every.tpl \"~HS\"\n"
    "MAKEMSG \"Robot\" 2:5020/100 \"~FN\" ~FA \"Re: ~HS\" templates/every.tpl\n"
    "FORWARD 2:5020/100.1 templates/every.tpl Demo Sysop\n"
    "MAKEPKT \"Robot\" 2:5020/100 \"~FN\" ~FA \"~HS\" NETMAIL templates/every.tpl 2:5020/1\n"
    "MAKEPKT \"Robot\" 2:5020/100 \"All\" 2:5020/1 \"~HS\" LOCAL.AREA templates/every.tpl "
    "2:5020/1 2:5020/100 secret\n"
    "BUSYSYSTEMFLAGS\n"
    "PACK c ~DA\n"
    "PACKPKT h 2:5020/1 2:5020/100 pw\n"
    "PACK\n"
    "ATT\n"
    "JNE noattach\n"
    "ATTACH f ~DA kill\n"
    "ATTACH\n"
    "DELETEATTACH\n"
    ":noattach\n"
    "FREQ 2:5020/1\n"
    "NOBUSYSYSTEMFLAGS\n"
    "BUSYSYSTEMSET ~DA\n"
    "BUSYSYSTEMUNSET ~DA\n"
    "EXEC ./tool \"~HS\" ~FN\n"
    "GOTO done\n"
    ":unlisted\n"
    "BOUNCE templates/every.tpl\n"
    ":done\n"
    "MOVE netmail/out\n"
    ":dupe\n"
    "DELETE\n";

const char kEveryMacroText[] =
    "~FN ~FA ~F3 ~DN ~DA ~D3 ~HS ~HD ~N ~V ~~\n"
    "~LH:~L0M:~L0S ~LA ~LOx ~L0O ~LWx ~LYx ~LY2\n"
    "~BT\n"
    "~BK\n"
    "~BC\n";

// A failure to build the node is a fault of the target, not of the input.
[[noreturn]] void setup_failed(const char* what) {
    // Printed before the abort, which by itself would not tell which step failed.
    std::fprintf(stderr, "fuzz node: %s\n", what);
    std::abort();
}

// An empty `scripts` keeps the list that vorelin.conf gives.
MemoryFileSystem build_example_node(const std::vector<std::string>& scripts) {
    MemoryFileSystem fs;
    std::string conf;
    for (const NodeFile& file : example_node_files()) {
        fs.add_file(file.path, std::string(file.bytes));
        // The path is a plain character pointer; without the string_view, == would compare
        // addresses instead of text.
        if (std::string_view(file.path) == "vorelin.conf")
            conf = std::string(file.bytes);
    }
    // The folders the node's sysop makes (as examples/demo.sh does), and
    // those the every-command script writes to.
    for (const char* folder : {"netmail/out", "netmail/bad", "netmail/copy", "flags", "jam",
                               "outbound/pkt", "inbound", "out"})
        fs.add_directory(folder);
    fs.add_file(kEveryCommandScript, kEveryCommandText);
    fs.add_file(kEveryMacroTemplate, kEveryMacroText);
    ConfParse parsed = parse_conf("vorelin.conf", conf);
    if (!parsed.errors.empty())
        setup_failed(parsed.errors.front().c_str());
    // The names replace the list and need not exist yet: the script target adds scripts/fuzz.scr
    // to its own copy of the node for each input.
    if (!scripts.empty()) {
        parsed.set.scripts.clear();
        for (const std::string& script : scripts)
            parsed.set.scripts.push_back(MaskEntry{script});
    }
    for (const FileImage& image : encode_config_set(parsed.set))
        fs.add_file(image.name, image.bytes);
    // These serve the one KOBLEX run and go with the function; the console's text is used only if
    // that run fails.
    FuzzClock clock;
    NoProgramStarter starter;
    testkit::StringConsole console;
    if (run_koblex(platform::Env{fs, clock, starter, console}, {}) != 0)
        setup_failed(console.text().c_str());
    return fs;
}

}  // namespace

// The order is part of the input format, since part i of the input becomes file i. `A#NEXT#B`
// gives vorelin.cfg the text A and vorelin.aka the text B, and leaves the other three missing. A
// new order would change what existing inputs mean.
const char* const kConfigurationFiles[5] = {"vorelin.cfg", "vorelin.aka", "vorelin.msk",
                                            "vorelin.dmn", "vorelin.ndx"};

// ENOENT is the error a system gives for a program file that is not there; the other fields keep
// their defaults.
platform::ProgramRun NoProgramStarter::run_and_wait(const std::string&, std::vector<std::string>) {
    platform::ProgramRun run;
    run.error_number = ENOENT;
    return run;
}

// Each call builds the node anew, KOBLEX run included, so a target should call it once, keep the
// result in a static and copy it for each input.
MemoryFileSystem example_node(const std::vector<std::string>& scripts) {
    return build_example_node(scripts);
}

// The parts are views into the caller's text, which must outlive them. There is at least one part:
// an empty input gives one empty view.
std::vector<std::string_view> split_files(std::string_view input) {
    std::vector<std::string_view> files;
    for (;;) {
        const size_t end = input.find(kFileSeparator);
        // With no separator left, `end` is npos and substr takes all the rest, so the last part
        // needs no case of its own.
        files.push_back(input.substr(0, end));
        if (end == std::string_view::npos)
            return files;
        // For `a#NEXT#b` the separator is found at 1; 1 + 6 characters go and `b` remains. A
        // separator at the very end leaves an empty last part.
        input.remove_prefix(end + kFileSeparator.size());
    }
}

}  // namespace fuzzing
