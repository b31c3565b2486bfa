/*
 * Runs check_script over short scripts held in memory and compares the formatted findings, wording
 * and order included, with a table. The fixture builds one small folder tree for the scripts'
 * paths and lays a fault-injecting file system over it, so that a folder can exist and still
 * refuse writing. A script goes through check(), which collects the findings in a fresh list and
 * returns them as text lines. A change to a message, a severity or the tree therefore has to be
 * matched in the table.
 */
#include "setup/script_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fault_file_system.h"
#include "testing/memory_folder.h"

namespace {

// The table relies on this tree: templates and out are usable, readonly exists but takes no
// writes, and paths such as missing/dir or flags/ fail because nothing here creates them.
struct ScriptCheckTest : ::testing::Test {
    testkit::MemoryFolder dir;
    // Has to stay below dir: members are initialised in the order of declaration, and this one is
    // built on dir's file system.
    testkit::FaultFileSystem fs{dir.file_system()};

    ScriptCheckTest() {
        dir.write("templates/t.tpl", "Hello ~DN\n");
        // Written for the sake of its folder: COPY out must give no finding, which needs out to
        // exist.
        dir.write("out/keep", "");
        dir.write("readonly/keep", "");
        // Makes COPY readonly report "is not writable" rather than "does not exist", so that the
        // table can tell the two faults apart.
        fs.deny_writing("readonly");
    }

    // Names the script s.scr, hence that prefix in the expected lines. The list and the PathCheck
    // reporting into it are made anew for each call, so no finding carries over into the next
    // case.
    std::vector<std::string> check(const std::string& source) {
        Findings findings;
        PathCheck paths(fs, findings);
        check_script(paths, findings, "s.scr", source);
        std::vector<std::string> lines;
        for (const Finding& f : findings.all())
            lines.push_back(format_finding(f));
        return lines;
    }
};

TEST_F(ScriptCheckTest, FindsWhatARunWouldTripOverAtItsLine) {
    const std::string long_tail(53, 'x');
    // An empty list of findings means that not even a warning may appear. The script with a NUL
    // byte is built with an explicit length, 16, because a string made from the bare literal would
    // stop at the NUL and hold just "OUTLOG a".
    struct Case {
        std::string script;
        std::vector<std::string> findings;
    } cases[] = {
        {"NOCASE\nTOADR 2:5020/1 2:5030/1.5@fidonet\n-DUPE\nNOBREAK\nJE done\n"
         "WRITETOFILE templates/t.tpl out/report.txt\n:done\nOUTLOG ~FN at ~L0H:~L0M ~~ ~LO\n"
         "PACK c 2:5020/1\nEXISTFILE nowhere/*.flg\n",
         {}},
        {"OUTLG hi\n", {"s.scr:1: error: unknown command 'OUTLG' ends the script here"}},
        {"; fine\n  ; indented\n",
         {"s.scr:2: error: an indented comment is read as a command: the unknown command ';' "
          "ends the script here (put ';' in the first column)"}},
        {"GOTO x\n :x\n",
         {"s.scr:1: error: no label 'x' in the script: the jump ends the script",
          "s.scr:2: error: an indented label is read as a command: the unknown command ':x' ends "
          "the script here and no jump finds the label (put ':' in the first column)"}},
        {"-\n", {"s.scr:1: error: a line of prefixes without a command ends the script here"}},
        {"GOTO end\n:End\n",
         {"s.scr:1: warning: label 'end' is found only after NOCASE (line 2 writes it 'End')"}},
        {"JNE nowhere\n",
         {"s.scr:1: error: no label 'nowhere' in the script: the jump ends the "
          "script"}},
        {":a\nQUIT\n:a\n: b\n",
         {"s.scr:3: warning: label 'a' is already on line 1; jumps go to that one",
          "s.scr:4: warning: label ' b' begins with a blank, which no jump can name"}},
        {"OUTLOG ~X and ~HX ~BC~\n",
         {"s.scr:1: error: unknown macro '~X' is dropped",
          "s.scr:1: error: '~HX' is no macro and writes nothing",
          "s.scr:1: error: the macro '~BC' works in templates only; in a script line '~B' is "
          "dropped",
          "s.scr:1: warning: a '~' at the end of the line is dropped (write ~~ for a '~')"}},
        {"TOADR 2:5020/1 5020/2 ~FA\n",
         {"s.scr:1: error: TOADR: '5020/2' is not an address (zone:net/node[.point][@domain])"}},
        {"TOZONE 2 70000 x\n",
         {"s.scr:1: error: TOZONE: '70000' is not a number from 0 to 65535",
          "s.scr:1: error: TOZONE: 'x' is not a number from 0 to 65535"}},
        {"MSGSIZE 10k\nHOUR -1\n", {"s.scr:1: error: MSGSIZE: '10k' is not a number"}},
        {"move\n", {"s.scr:1: error: MOVE needs its directory"}},
        {"DUPE extra words\n",
         {"s.scr:1: warning: DUPE takes no arguments; 'extra words' is ignored"}},
        {"BOUNCE templates/t.tpl more\n",
         {"s.scr:1: warning: BOUNCE takes 1 argument; 'more' is ignored"}},
        {"BOUNCE templates/none.tpl\n",
         {"s.scr:1: error: BOUNCE template: file 'templates/none.tpl' does not exist"}},
        {"FORWARD 2:5020/100.1 templates/none.tpl Sysop\n",
         {"s.scr:1: warning: FORWARD template: file 'templates/none.tpl' does not exist"}},
        {"MOVE missing/dir\nCOPY out\nCOPY readonly\n",
         {"s.scr:1: error: MOVE directory: folder 'missing/dir' does not exist",
          "s.scr:3: error: COPY directory: folder 'readonly' is not writable"}},
        {"COPY out/~FA/x\nCOPY nothere/~FA\nSEMAPHORE flags/~FA.flg\n",
         {"s.scr:2: error: COPY directory: folder 'nothere/' does not exist",
          "s.scr:3: error: SEMAPHORE file: folder 'flags/' does not exist"}},
        {"APPENDTOFILE templates/t.tpl ~HS\nFORWARD 2:5020/100.1 ~HS Demo\nMOVE ~HS\n"
         "SEMAPHORE ~FA.flg\nWRITETOFILE templates/t.tpl out/~HS\nOUTLOG ~HS\n",
         {"s.scr:1: warning: APPENDTOFILE output-file: '~HS' is a whole path made with macros: a "
          "message chooses a name in the node folder, and a run refuses it when it is empty, '.' "
          "or one of the tracker's own files (write the folder in the script)",
          "s.scr:2: warning: FORWARD template: '~HS' is a whole path made with macros: a message "
          "chooses a name in the node folder, and a run refuses it when it is empty, '.' or one "
          "of the tracker's own files (write the folder in the script)",
          "s.scr:3: warning: MOVE directory: '~HS' is a whole path made with macros: a message "
          "chooses a name in the node folder, and a run refuses it when it is empty, '.' or one "
          "of the tracker's own files (write the folder in the script)",
          "s.scr:4: warning: SEMAPHORE file: '~FA.flg' is a whole path made with macros: a "
          "message chooses a name in the node folder, and a run refuses it when it is empty, '.' "
          "or one of the tracker's own files (write the folder in the script)"}},
        {"SEMAPHORE flags/in.flg\nAPPENDTOFILE templates/t.tpl readonly/log.txt\n",
         {"s.scr:1: error: SEMAPHORE file: folder 'flags/' does not exist",
          "s.scr:2: error: APPENDTOFILE output-file: folder 'readonly/' is not writable"}},
        {"PACK 2:5020/1\n",
         {"s.scr:1: warning: PACK: '2:5020/1' stands where the flavour goes; the address comes "
          "second"}},
        {"MAKEMSG \"Me\" 2:5020/100 \"You\" 2:5020/1 \"Hi there\"\n",
         {"s.scr:1: error: MAKEMSG needs its template"}},
        {"EXEC bin/none arg\n", {"s.scr:1: error: EXEC program: file 'bin/none' does not exist"}},
        {"OUTLOG " + std::string(300, 'x') + "\n",
         {"s.scr:1: warning: the line is longer than 254 characters; the rest is read as a line "
          "of its own",
          "s.scr:1: error: unknown command '" + long_tail + "' ends the script here"}},
        {"OUTLOG a\rOUTLOG b\r\nQUIT\n",
         {"s.scr:1: warning: a carriage return without a line feed does not end a line; what "
          "follows it is read as part of this command"}},
        {std::string("OUTLOG a\0b\nQUIT\n", 16),
         {"s.scr:1: warning: a NUL byte ends the line early; what follows it is not read"}},
    };
    // EXPECT_EQ does not end the test, so one run shows all failing cases; the script is printed
    // because the cases have no names.
    for (const Case& c : cases)
        EXPECT_EQ(check(c.script), c.findings) << c.script;
}

}  // namespace
