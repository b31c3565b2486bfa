/*
 * Turns the arguments into a ViewerCommand, or into an error text that the caller must look at
 * before using the command. One loop reads the arguments in order, sorts them into options and
 * paths, and returns at the first bad value. Checks that concern several options follow the loop,
 * so the order of typing does not matter to them: "--runs --journal" is as good as "--journal
 * --runs". The path is filled in last, once exactly one name is left.
 */
#include "viewer/command_line.h"

#include "common/address.h"

// The layout matters to command_line_test.cpp: it takes as an option what follows a line start,
// two spaces and "--" (or "-h, --"), and demands that option in the man page and, but for help and
// version, in the guide. It also compares the hours given for --late-after with the program's
// constant.
const char kViewerUsage[] =
    "Usage: vorelinview [options] FILE\n"
    "Shows a file of the suite and changes nothing: a stored message (*.msg), a\n"
    "Type-2 packet (*.pkt, *.out, *.cut, ...), the node index (vorelin.ndx), a JAM\n"
    "base (any of .jhr .jdt .jdx .jlr), the binary configuration (vorelin.cfg,\n"
    ".aka, .msk, .dmn, or a directory with --kind config), a flow file (*.flo, ...)\n"
    "or an outbound directory (the tree of zone and point directories).\n"
    "With --journal, FILE is the tracker's journal (without FILE, the one that\n"
    "vorelin.cfg of the current directory names): what happened to each message.\n"
    "\n"
    "With --report or --html, the status of the node in the current directory:\n"
    "what waits in the outbound per node, what each link was handed, the last\n"
    "runs and the problems, from vorelin.cfg, the journal, the outbound and the log.\n"
    "\n"
    "Options:\n"
    "  --json              JSON for scripts instead of text\n"
    "  --kind KIND         message, packet, index, jam, config, outbound or flow,\n"
    "                      instead of telling the kind from the name and content\n"
    "  --find ADDRESS      with the node index: is ADDRESS listed, and where\n"
    "  --zone N            with an outbound directory: the zone of the directory\n"
    "                      without extension (else taken from ./vorelin.dmn)\n"
    "  --show-passwords    show packet passwords instead of hiding them\n"
    "  --journal           FILE is the journal: the story of each message found\n"
    "                      (the newest first), or with --runs the last runs\n"
    "  --runs              with --journal: the last runs, their counts and errors\n"
    "  --msgid TEXT        with --journal: messages whose MSGID holds TEXT\n"
    "  --address LIST      with --journal: messages from or to any address of the\n"
    "                      blank-separated LIST; \"*\" stands for the rest of an\n"
    "                      address (2:5020/*, 2:*)\n"
    "  --text TEXT         with --journal: TEXT in a name or the subject (any case)\n"
    "  --since DATE        with --journal: arrived at or after DATE, local time\n"
    "                      (2027-01-01 or \"2027-01-01 14:30\")\n"
    "  --until DATE        with --journal: arrived before DATE (a date alone takes in\n"
    "                      that whole day)\n"
    "  --last N            with --journal: at most N messages or runs (20)\n"
    "  --report            the node's status as text (or JSON with --json)\n"
    "  --html FILE         the node's status as one HTML page, written beside FILE\n"
    "                      and renamed over it\n"
    "  --late-after HOURS  with --report or --html: nodes whose mail has waited\n"
    "                      longer stand out at the top (24)\n"
    "  --version           show the version\n"
    "  -h, --help          show this help\n"
    "\n"
    "Exit codes: 0 shown, nothing damaged; 1 shown, damage found (listed under\n"
    "\"damage\"); 2 wrong command line; 3 the file cannot be read or its kind\n"
    "cannot be told (with --journal: it is no journal or cannot be read; with\n"
    "--report or --html: vorelin.cfg cannot be read); 4 the page cannot be written.\n";

namespace {

// Five digits at most, so std::stoi cannot overflow or throw on a text that passed: the largest is
// 99999. Signs, blanks and the empty text are refused; leading zeros are not.
bool is_number(const std::string& text) {
    if (text.empty() || text.size() > 5)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "--kind=jam" and "--kind jam" both give "jam"; `i` moves past a value
// taken from the next argument.
std::optional<std::string> option_value(const std::vector<std::string>& args, size_t& i,
                                        const std::string& name) {
    // "--kind=" gives an empty text, while "--kind" as the last argument gives nullopt, so callers
    // that need a real value test for both. The next argument is taken whatever it looks like:
    // "--text --json" looks for the text "--json". Since `i` may move, call this once per option
    // met.
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=')
        return arg.substr(name.size() + 1);
    if (arg == name && i + 1 < args.size())
        return args[++i];
    return std::nullopt;
}

// Comparing with the "=" included keeps longer names apart: "--textual" is not "--text". A bare
// name counts too, so that a missing value is reported by the option's own branch and not as an
// unknown option.
bool takes_value(const std::string& arg, const std::string& name) {
    return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
}

}  // namespace

// On an error the command is left half filled, holding whatever was read before it. For --help,
// --version, the status options and a --journal without a file, it returns with the path empty and
// no error.
ParsedViewerCommand parse_viewer_command_line(const std::vector<std::string>& args) {
    ParsedViewerCommand parsed;
    ViewerCommand& c = parsed.command;
    std::vector<std::string> paths;
    bool options_end = false;
    const char* journal_only = nullptr;  // the last option that needs --journal
    const char* status_only = nullptr;   // the last that needs --report or --html
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as paths. After "--" everything does, so a file
        // named "--json" can still be given.
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "-h" || arg == "--help") {
            c.help = true;
        } else if (arg == "--version") {
            c.version = true;
        } else if (arg == "--json") {
            c.json = true;
        } else if (arg == "--journal") {
            c.journal = true;
        } else if (arg == "--runs") {
            c.journal_options.runs = true;
            // A later option overwrites this, so the message about a missing --journal names the
            // last one typed. The test itself has to wait until the loop ends, as --journal may
            // still follow.
            journal_only = "--runs";
        } else if (takes_value(arg, "--msgid")) {
            c.journal_options.msgid = option_value(args, i, "--msgid");
            journal_only = "--msgid";
            // The first half catches "--msgid" at the end of the line, the second "--msgid=".
            if (!c.journal_options.msgid || c.journal_options.msgid->empty()) {
                parsed.error = "--msgid needs the text of a MSGID";
                return parsed;
            }
        } else if (takes_value(arg, "--address")) {
            c.journal_options.address = option_value(args, i, "--address");
            journal_only = "--address";
            // A list of blanks would make an AddressMask without words, which matches no address,
            // so it is refused here with the missing value.
            if (!c.journal_options.address ||
                c.journal_options.address->find_first_not_of(" \t") == std::string::npos) {
                parsed.error = "--address needs an address, such as 2:5020/100 or 2:5020/*";
                return parsed;
            }
        } else if (takes_value(arg, "--text")) {
            c.journal_options.text = option_value(args, i, "--text");
            journal_only = "--text";
            if (!c.journal_options.text || c.journal_options.text->empty()) {
                parsed.error = "--text needs a text to look for";
                return parsed;
            }
        } else if (takes_value(arg, "--since") || takes_value(arg, "--until")) {
            // Both dates share this branch, and the name found decides the field and the wording
            // of the error. Just the presence of a value is checked: "--since=" passes with an
            // empty text, as reading the date is left to the caller.
            const bool since = takes_value(arg, "--since");
            const char* name = since ? "--since" : "--until";
            std::optional<std::string> date = option_value(args, i, name);
            journal_only = name;
            if (!date) {
                parsed.error = std::string(name) + " needs a date, such as 2027-01-01";
                return parsed;
            }
            (since ? c.since_text : c.until_text) = std::move(date);
        } else if (takes_value(arg, "--last")) {
            const std::optional<std::string> n = option_value(args, i, "--last");
            journal_only = "--last";
            // The order counts: std::stoi runs only on a text that is_number let through. Zero is
            // refused in every spelling, "00000" too.
            if (!n || !is_number(*n) || std::stoi(*n) == 0) {
                parsed.error = "--last needs a number from 1 to 99999";
                return parsed;
            }
            c.journal_options.last = static_cast<size_t>(std::stoi(*n));
        } else if (arg == "--report") {
            c.report = true;
        } else if (takes_value(arg, "--html")) {
            c.html = option_value(args, i, "--html");
            if (!c.html || c.html->empty()) {
                parsed.error = "--html needs the file to write the page to";
                return parsed;
            }
        } else if (takes_value(arg, "--late-after")) {
            const std::optional<std::string> n = option_value(args, i, "--late-after");
            status_only = "--late-after";
            // The same range as for --last, but in hours; without the option the default of
            // ViewerCommand stays.
            if (!n || !is_number(*n) || std::stoi(*n) == 0) {
                parsed.error = "--late-after needs a number of hours from 1 to 99999";
                return parsed;
            }
            c.late_after_hours = std::stoi(*n);
        } else if (arg == "--show-passwords") {
            c.options.show_passwords = true;
        } else if (takes_value(arg, "--kind")) {
            const std::optional<std::string> word = option_value(args, i, "--kind");
            // A missing word and an unknown one both end as no kind, and so in the same message.
            c.kind = word ? kind_from_word(*word) : std::nullopt;
            if (!c.kind) {
                parsed.error =
                    "--kind needs one of message, packet, index, jam, config, "
                    "outbound, flow";
                return parsed;
            }
        } else if (takes_value(arg, "--find")) {
            c.options.find_address = option_value(args, i, "--find");
            if (!c.options.find_address || !has_address_number(*c.options.find_address)) {
                parsed.error = "--find needs an address, such as 2:5020/100";
                return parsed;
            }
        } else if (takes_value(arg, "--zone")) {
            const std::optional<std::string> zone = option_value(args, i, "--zone");
            // Five digits reach past a 16-bit zone, hence the extra limit: "70000" is a number but
            // is refused. Zero is allowed here, unlike in --last.
            if (!zone || !is_number(*zone) || std::stoi(*zone) > 0xFFFF) {
                parsed.error = "--zone needs a zone number from 0 to 65535";
                return parsed;
            }
            c.options.plain_zone = std::stoi(*zone);
        } else {
            // Options without a value are compared whole, so "--json=1" ends here as well.
            parsed.error = "unknown option " + arg;
            return parsed;
        }
    }
    // Help and version skip the checks of combinations and need no file. A bad value anywhere on
    // the line still wins over them, because the loop has returned by then: "--help --last 0" is
    // an error.
    if (c.help || c.version)
        return parsed;
    const bool status = c.report || c.html;
    if (status) {
        // The first rule broken gives the message, and later ones are not looked at. Once the
        // first test has passed, exactly one of the two options is set, which is why the next
        // message can choose its name by `c.report` alone.
        if (c.report && c.html) {
            parsed.error = "--report and --html are one at a time";
        } else if (c.journal || c.kind) {
            parsed.error =
                std::string(c.report ? "--report" : "--html") + " is not for --journal or --kind";
        } else if (c.html && c.json) {
            parsed.error = "--json is for --report, not --html";
        } else if (!paths.empty()) {
            parsed.error =
                "--report and --html read the node of the current directory; no file "
                "is named";
        }
        return parsed;
    }
    // The status commands have returned above, so an option remembered here has nothing to apply
    // to.
    if (status_only) {
        parsed.error = std::string(status_only) + " is for --report or --html";
        return parsed;
    }
    if (journal_only && !c.journal) {
        parsed.error = std::string(journal_only) + " is for --journal";
        return parsed;
    }
    if (c.journal && c.kind) {
        parsed.error = "--kind is not for --journal";
        return parsed;
    }
    // The journal may be the one vorelin.cfg names.
    if (c.journal && paths.empty())
        return parsed;
    // No name and several names are both wrong, with a message for each. Names are collected in
    // the loop and counted here so that a stray second one is reported, not silently preferred.
    if (paths.size() != 1) {
        parsed.error = paths.empty() ? "no file named" : "only one file at a time";
        return parsed;
    }
    c.path = paths.front();
    return parsed;
}
