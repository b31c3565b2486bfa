// The nodelist compiler run as its own process in a node directory: whole
// nodelists, masks and segments, the busy flag and the exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "formats/node_index_file.h"
#include "tests/support/held_flag.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using Records = std::vector<IndexRecord>;

// Printed ahead of anything else, even when the run is refused, so each comparison of a whole
// console starts with it.
const std::string kBannerLine =
    "Vorelin 3.10.Beta1/Win32 Nodelist Compiler (c) The Vorelin developers\n";

// Each record's line starts with a carriage return and has no line end, so on a screen it
// overwrites the one before. Zone 2, net 450, node 1 gives "Zone:0002 Net:0450 Node:00001".
std::string progress(int zone, int net, int node) {
    // With the padded widths a line takes 48 characters and the closing null, so 64 leaves room.
    // snprintf would cut a longer one instead of writing past the end.
    char line[64];
    std::snprintf(line, sizeof line, "\rAdding to Index : Zone:%04d Net:%04d Node:%05d", zone, net,
                  node);
    return line;
}

// Lines as a nodelist has them: CR LF ends, and the end-of-file byte last.
std::string dos_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text + "\x1A";
}

// Each test gets an empty directory and writes the control file and lists it needs. KOBLEX runs
// inside it, so the names in the control file are relative to it.
struct KoblexRun : ::testing::Test {
    testsupport::TempDir dir;

    testsupport::ProgramResult run(const std::vector<std::string>& args = {}) {
        return testsupport::run_program(testsupport::built_program("KOBLEX"), args, dir.path());
    }
    // Decodes the whole file in its stored order, so comparisons also catch records that are
    // doubled or out of place.
    Records index() const { return decode_index_records(dir.read("vorelin.ndx")); }
};

TEST_F(KoblexRun, CompilesTheExampleNodelistAndAgainToTheSameBytes) {
    // Region and Host both open a net and give it node 0: 2:24/0 and 2:450/0. A Hub opens none, so
    // node 101 after Hub 100 is still 2:450/101.
    dir.write("NODELIST.123", dos_text({
                                  "Zone,2,Europe,Somewhere,Sysop,-Unpublished-,300,CM",
                                  "Region,24,Germany,Somewhere,Sysop,-Unpublished-,300,CM",
                                  ",1,Node,Somewhere,Sysop,-Unpublished-,300,CM",
                                  "Host,450,Net,Somewhere,Sysop,-Unpublished-,300,CM",
                                  "Hub,100,Hub,Somewhere,Sysop,-Unpublished-,300,CM",
                                  ",101,Node,Somewhere,Sysop,-Unpublished-,300,CM",
                              }));
    dir.write("koblex.ctl", "NODELIST NODELIST.123\r\n");
    // Every record's line, also into the pipe the test reads.
    const std::string expected_console =
        kBannerLine + "Compiling nodelist : NODELIST.123\n" + progress(2, 0, 0) +
        progress(2, 24, 0) + progress(2, 24, 1) + progress(2, 450, 0) + progress(2, 450, 100) +
        progress(2, 450, 101) + "\n" + "\n";

    const auto first = run();
    EXPECT_EQ(first.exit_code, 0);
    // One line end closes the list's last progress line, and a second one closes the run.
    EXPECT_EQ(first.console, expected_console);
    const Records expected = {{2, 0, 0, 0},   {2, 24, 0, 0},    {2, 24, 1, 0},
                              {2, 450, 0, 0}, {2, 450, 100, 0}, {2, 450, 101, 0}};
    EXPECT_EQ(index(), expected);
    EXPECT_FALSE(dir.exists("vorelin.bsy"));

    // The second run finds an index already there and must replace it. Appending would double the
    // file while the console stayed the same.
    const std::string first_bytes = dir.read("vorelin.ndx");
    const auto second = run();
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.console, expected_console);
    EXPECT_EQ(dir.read("vorelin.ndx"), first_bytes);
}

// Comment lines and the closing 0x1A must not be taken for entries. Pvt, Down and Hold are indexed
// like ordinary nodes, and node 2, which comes before any Region or Host, gets net 0.
TEST_F(KoblexRun, ARealNodelistEndsAtItsEndOfFileByte) {
    dir.write("NODELIST.365",
              dos_text({
                  ";A FidoNet Nodelist for Friday, December 31, 2026 -- Day number 365 : 12345",
                  ";A",
                  ";S This list is distributed as a courtesy.",
                  "Zone,1,North_America,Somewhere_NY,Sysop_Name,-Unpublished-,300,CM,XA,IBN",
                  ",2,Zone_Gate,Somewhere_NY,Sysop_Name,1-555-555-0100,9600,CM,XA,V34,IBN",
                  "Region,10,Calif_Region,Somewhere_CA,Sysop_Name,-Unpublished-,300,CM,IBN",
                  "Host,103,Orange_County,Irvine_CA,Sysop_Name,-Unpublished-,300,CM,IBN",
                  "Hub,100,OC_Hub,Irvine_CA,Sysop_Name,-Unpublished-,300,CM,IBN",
                  "Pvt,705,Private,Irvine_CA,Sysop_Name,-Unpublished-,300",
                  "Down,706,Down_Node,Irvine_CA,Sysop_Name,-Unpublished-,300",
                  "Hold,707,Held_Node,Irvine_CA,Sysop_Name,-Unpublished-,300",
                  ";E end of the list",
              }));
    // The control file also has a comment and ends in 0x1A, which must not be reported as an
    // unknown command.
    dir.write("koblex.ctl", "; weekly list\r\nNODELIST NODELIST.365\r\n\x1A");
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console.find("Unknown nodelist prefix"), std::string::npos) << result.console;
    EXPECT_EQ(result.console.find("Unknown Nodelist Command"), std::string::npos) << result.console;
    // ",2" directly below the Zone line becomes {1, 0, 2, 0}. The Region and the Host then set the
    // net to 10 and 103, and nodes 705 to 707 stay in net 103 after the hub.
    const Records expected = {{1, 0, 0, 0},     {1, 0, 2, 0},     {1, 10, 0, 0},
                              {1, 103, 0, 0},   {1, 103, 100, 0}, {1, 103, 705, 0},
                              {1, 103, 706, 0}, {1, 103, 707, 0}};
    EXPECT_EQ(index(), expected);
}

// Checks which files a numeric mask picks and where a segment gets its address from. Both numbered
// lists are compiled, 123 before 130, not just the newer one.
TEST_F(KoblexRun, MasksSegmentsAndAddresses) {
    dir.write("nodelist/NODELIST.123", dos_text({"Zone,2,Z", "Host,450,H", ",1,N"}));
    dir.write("nodelist/NODELIST.130", dos_text({"Zone,2,Z", "Host,450,H", ",2,N"}));
    // Repeats the zone and the host of the first list. Both copies stay in the index, so the
    // expected records hold {2, 0, 0, 0} and {2, 450, 0, 0} twice.
    dir.write("nodelist/NODELIST.ZIP", "PK\x03\x04,junk");
    // Fits the name but has no numeric extension, like the ZIP above. If it were read, zone 9
    // would turn up in the index.
    dir.write("nodelist/NODELIST", "Zone,9,Z\n");
    // Has no Zone or Host line, so zone and net come from the 2:5020/0 in the control file: ",5"
    // becomes 2:5020/5.
    dir.write("segments/net5020.txt", dos_text({",5,First", "Hub,100,Hub", ",101,Node"}));
    dir.write("koblex.ctl",
              "; the weekly lists and our own segment\r\n"
              "NODELISTMASKNUMERIC nodelist/NODELIST.*\r\n"
              "NODELISTSEGMENT 2:5020/0 segments/net5020.txt\r\n"
              "ADDRESS 2:5020/9999.1\r\n");
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "Compiling nodelist : nodelist/NODELIST.123\n" +
                                  progress(2, 0, 0) + progress(2, 450, 0) + progress(2, 450, 1) +
                                  "\n" + "Compiling nodelist : nodelist/NODELIST.130\n" +
                                  progress(2, 0, 0) + progress(2, 450, 0) + progress(2, 450, 2) +
                                  "\n" + "Compiling nodelist : segments/net5020.txt\n" +
                                  progress(2, 5020, 5) + progress(2, 5020, 100) +
                                  progress(2, 5020, 101) + "\n" + progress(2, 5020, 9999) + "\n");
    // The last record comes from ADDRESS 2:5020/9999.1 and is stored with point 0.
    const Records expected = {
        {2, 0, 0, 0},   {2, 450, 0, 0},  {2, 450, 1, 0},    {2, 0, 0, 0},      {2, 450, 0, 0},
        {2, 450, 2, 0}, {2, 5020, 5, 0}, {2, 5020, 100, 0}, {2, 5020, 101, 0}, {2, 5020, 9999, 0}};
    EXPECT_EQ(index(), expected);
}

// Arguments are taken in order and the first one decides: "/h" before "/bogus" shows the help and
// ends with 0, while "/bogus" before "/H" ends with 3. A file that cannot be opened or created
// gives 1.
TEST_F(KoblexRun, ExitCodesAndTheBusyFlag) {
    enum Setup { kControlFile, kNoControlFile, kIndexIsADirectory };
    struct Case {
        Setup setup;
        std::vector<std::string> args;
        int code;
        std::string console;
    } cases[] = {
        {kControlFile,
         {"/h", "/bogus"},
         0,
         "Command line arguments:\n /H - Display this help message\n"},
        {kControlFile, {"-h"}, 0, "Command line arguments:\n /H - Display this help message\n"},
        {kControlFile, {"--help"}, 0, "Command line arguments:\n /H - Display this help message\n"},
        {kControlFile,
         {"/bogus", "/H"},
         3,
         "Unknown command line argument : /bogus\nTry KOBLEX /H.\n"},
        {kNoControlFile, {}, 1, "Can't open koblex.ctl\n"},
        {kIndexIsADirectory, {}, 1, "Can't create vorelin.ndx\n"},
    };
    for (const auto& c : cases) {
        // A directory of its own for each case, since vorelin.ndx is a file in some and a
        // directory in another.
        testsupport::TempDir node;
        if (c.setup != kNoControlFile)
            node.write("koblex.ctl", "ADDRESS 2:5020/1\n");
        if (c.setup == kIndexIsADirectory) {
            // A directory of that name makes creating the index fail without depending on file
            // permissions.
            std::filesystem::create_directory(node.path() / "vorelin.ndx");
        } else {
            node.write("vorelin.ndx", "old index");
        }
        const auto result =
            testsupport::run_program(testsupport::built_program("KOBLEX"), c.args, node.path());
        EXPECT_EQ(result.exit_code, c.code) << c.console;
        EXPECT_EQ(result.console, kBannerLine + c.console);
        EXPECT_FALSE(node.exists("vorelin.bsy")) << c.console;  // taken, and removed again
        // In the other setups the old index must survive. Where the control file is there it is a
        // valid one, so a run that went on past the arguments would replace the index.
        if (c.setup != kIndexIsADirectory) {
            EXPECT_EQ(node.read("vorelin.ndx"), "old index") << c.console;
        }
    }
}

// The flag is looked at before the arguments: help and an unknown argument get the same answer as
// a plain run, and the exit code is 0 each time.
TEST_F(KoblexRun, ABusyRunLeavesTheFlagAndTheIndexAlone) {
    dir.write("koblex.ctl", "ADDRESS 2:5020/1\n");
    dir.write("vorelin.ndx", "old index");
    dir.write("vorelin.bsy", "tracker running");
    // Has to stay in scope until the loop is done, as it holds the flag during all three runs.
    const testsupport::HeldFlag held(dir.path() / "vorelin.bsy");
    // The first element names its type because the list's type is deduced from it; the bare braces
    // after it cannot supply one.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/H"}, {"/bogus"}}) {
        const auto result = run(args);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.console, kBannerLine + "Vorelin is busy\n");
        EXPECT_EQ(dir.read("vorelin.bsy"), "tracker running");
        EXPECT_EQ(dir.read("vorelin.ndx"), "old index");
    }
}

// A FIFO as the control file once held KOBLEX before its first word; now
// it is a control file that cannot be opened. Bounded in time.
TEST_F(KoblexRun, AFifoForTheControlFileIsOneThatCannotBeOpened) {
    // Opening a FIFO for reading normally waits until some process opens it for writing, and here
    // none does. The time limit below turns such a wait into a failed test instead of a hanging
    // one.
    ASSERT_EQ(::mkfifo((dir.path() / "koblex.ctl").c_str(), 0600), 0);
    dir.write("vorelin.ndx", "old index");
    const auto result = testsupport::run_program(testsupport::built_program("KOBLEX"), {},
                                                 dir.path(), std::chrono::seconds(20));
    // Checked before the exit code, which tells nothing about a run that was cut off.
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.console, kBannerLine + "Can't open koblex.ctl\n");
    EXPECT_FALSE(dir.exists("vorelin.bsy"));
    EXPECT_EQ(dir.read("vorelin.ndx"), "old index");
}

// A nodelist that is gone once cut the index to nothing and ended with 0;
// every tracker run after it ended with 4 and no word on screen. Now the
// old index stays whole and the run ends with 1.
TEST_F(KoblexRun, AMissingNodelistKeepsTheOldIndex) {
    // A real record, 2:5020/1, which none of the control files below would produce. An index that
    // was rewritten even in part would therefore differ from it.
    const std::string old_index = encode_index_record({2, 5020, 1, 0});
    // Gives the numeric mask a folder that exists but holds no match. The pointlists folder does
    // not exist at all, and both are reported in the same words.
    dir.write("lists/NODELIST.ZIP", "PK");
    dir.write("segment.txt", dos_text({",7,Node"}));
    // A missing list does not end the run at once: in the last case the ADDRESS after it is still
    // processed. In the fourth, the segment compiles without trouble, yet nothing of it may reach
    // the index.
    const std::pair<std::string, std::string> cases[] = {
        {"NODELIST NODELIST.123\r\n",
         "Compiling nodelist : NODELIST.123\nCan't open NODELIST.123\n"},
        {"NODELISTMASK pointlists/*.txt\r\n", "Nodelists pointlists/*.txt not found\n"},
        {"NODELISTMASKNUMERIC lists/NODELIST.*\r\n", "Nodelists lists/NODELIST.* not found\n"},
        {"NODELISTSEGMENT 2:5020/0 segment.txt\r\nNODELIST gone.txt\r\n",
         "Compiling nodelist : segment.txt\n" + progress(2, 5020, 7) + "\n" +
             "Compiling nodelist : gone.txt\nCan't open gone.txt\n"},
        // The line of the last record is ended first.
        {"NODELIST gone.txt\r\nADDRESS 2:5020/9\r\n",
         "Compiling nodelist : gone.txt\nCan't open gone.txt\n" + progress(2, 5020, 9) + "\n"},
    };
    for (const auto& [control, console] : cases) {
        dir.write("vorelin.ndx", old_index);
        dir.write("koblex.ctl", control);
        const auto result = run();
        EXPECT_EQ(result.exit_code, 1) << control;
        EXPECT_EQ(result.console,
                  kBannerLine + console + "A nodelist is missing: vorelin.ndx left as it was\n");
        EXPECT_EQ(dir.read("vorelin.ndx"), old_index) << control;
        // The old index must be alone again: no half-made vorelin.ndx~new may stay beside it.
        EXPECT_FALSE(dir.exists("vorelin.ndx~new")) << control;
        EXPECT_FALSE(dir.exists("vorelin.bsy")) << control;
    }
}

// A control file without commands is a success, unlike one whose list is missing: the 16 old bytes
// go and the run ends with 0. No record was printed, so only the line end that closes the run
// follows the banner.
TEST_F(KoblexRun, OnlyCommentsGiveAnEmptyIndex) {
    dir.write("vorelin.ndx", std::string(16, '\x01'));
    dir.write("koblex.ctl", "; nothing yet\n;NODELIST NODELIST.*\n");
    const auto result = run();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.console, kBannerLine + "\n");
    // Checked apart from the contents, because the index has to be emptied, not removed.
    EXPECT_TRUE(dir.exists("vorelin.ndx"));
    EXPECT_EQ(dir.read("vorelin.ndx"), "");
}

}  // namespace
