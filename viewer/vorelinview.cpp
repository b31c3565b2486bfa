/*
 * Runs one vorelinview command from its arguments to its exit code. The command line is parsed
 * first; help, version and the node's status are answered at once, while a journal or a path is
 * turned into a Shown. An unreadable one ends with a line on the error console, and any other is
 * printed as text or JSON between its path and its list of damage. Damage is gathered along the
 * way in one list, which also decides the exit code.
 */
#include "viewer/vorelinview.h"

#include "common/version.h"
#include "formats/config_files.h"
#include "formats/jam_format.h"
#include "platform/staged_file.h"
#include "platform/staging_name.h"
#include "viewer/command_line.h"
#include "viewer/config_view.h"
#include "viewer/index_view.h"
#include "viewer/jam_view.h"
#include "viewer/journal_time.h"
#include "viewer/journal_view.h"
#include "viewer/json_writer.h"
#include "viewer/message_view.h"
#include "viewer/outbound_view.h"
#include "viewer/packet_view.h"
#include "viewer/status/gather_status.h"
#include "viewer/status/html_page.h"
#include "viewer/status/status_report.h"
#include "viewer/text_writer.h"
#include "viewer/viewed_file.h"

namespace {

// Either `report` is worth printing, or `unreadable` is set and `problem` says why. Damage is no
// failure here: it travels in the separate Damage list, and the report is still shown.
struct Shown {
    Report report = Report::object();
    bool unreadable = false;
    std::string problem;
};

// False also when the path has no status, so a missing path goes on to the later steps of show(),
// where it may still name a JAM base.
bool is_directory(platform::FileSystem& fs, const std::string& path) {
    const auto info = fs.stat(path);
    return info && info->kind == platform::FileKind::directory;
}

// Shows a kind that one file's bytes are enough for. `path` serves only to tell which
// configuration file it is, and `fs` only goes to the flow file's view.
Shown show_bytes(platform::FileSystem& fs, ViewKind kind, const std::string& path,
                 std::string_view bytes, const ViewOptions& options, Damage& damage) {
    Shown shown;
    switch (kind) {
        case ViewKind::message:
            shown.report = view_stored_message(bytes, damage);
            break;
        case ViewKind::packet:
            shown.report = view_packet(bytes, options, damage);
            break;
        case ViewKind::node_index:
            shown.report = view_node_index(bytes, options, damage);
            break;
        case ViewKind::config: {
            Report r = Report::object();
            r.add("kind", "configuration");
            // A single configuration file is put into a list of one, under the "files" field.
            r.add("files", Report::list())
                .push(view_config_file(config_file_kind(path), bytes, damage));
            shown.report = std::move(r);
            break;
        }
        case ViewKind::flow:
            shown.report = view_flow_file(fs, bytes, damage);
            break;
        // show() sends JAM bases elsewhere before this point, so what arrives here is chiefly a
        // file whose kind neither its name nor its contents settled.
        case ViewKind::jam:
        case ViewKind::outbound:
        case ViewKind::unknown:
            shown.unreadable = true;
            shown.problem = "cannot tell what kind of file this is; give --kind";
            break;
    }
    return shown;
}

// Settles the kind in steps: a directory first, then --kind, then the name, and the contents only
// when those say nothing. Each way out either fills the report or sets `unreadable` with a
// problem.
Shown show(platform::FileSystem& fs, const ViewerCommand& c, Damage& damage) {
    const std::string& path = c.path;
    Shown shown;
    if (is_directory(fs, path)) {
        const ViewKind kind = c.kind.value_or(ViewKind::outbound);
        if (kind == ViewKind::outbound) {
            shown.report = view_outbound(fs, path, c.options, damage);
        } else if (kind == ViewKind::config) {
            shown.report = view_config_directory(fs, path, damage);
        } else {
            shown.unreadable = true;
            shown.problem = "a directory is shown as an outbound tree or a configuration";
        }
        return shown;
    }
    // An explicit --kind wins over the name, and also keeps the guesses below from running unless
    // it is `unknown` itself.
    ViewKind kind = c.kind.value_or(kind_from_name(path));
    // A JAM base is also named by its path without extension.
    if (kind == ViewKind::unknown && !fs.stat(path) && fs.stat(path + jam::kHeaderFile))
        kind = ViewKind::jam;
    if (kind == ViewKind::jam) {
        shown.report = view_jam_base(fs, jam_base_name(path), damage);
        // A report without a "messages" field means that the base could not be read. The first
        // damage noted then becomes the problem, because the damage list is not printed for an
        // unreadable path.
        const Report* messages = shown.report.field("messages");
        if (messages == nullptr) {
            shown.unreadable = true;
            shown.problem = damage.empty() ? "cannot read the base" : damage.front();
        }
        return shown;
    }
    // Directories have returned above, so an outbound kind here belongs to something that cannot
    // be walked as a tree.
    if (kind == ViewKind::outbound) {
        shown.unreadable = true;
        shown.problem = "not a directory";
        return shown;
    }
    const ViewedFile file = read_viewed_file(fs, path);
    if (!file.bytes) {
        shown.unreadable = true;
        shown.problem = file.problem;
        return shown;
    }
    if (kind == ViewKind::unknown)
        kind = kind_from_content(*file.bytes);
    // The bytes read above only served to recognise the base: view_jam_base is given its name
    // instead, since a base is several files.
    if (kind == ViewKind::jam) {
        shown.report = view_jam_base(fs, jam_base_name(path), damage);
        return shown;
    }
    return show_bytes(fs, kind, path, *file.bytes, c.options, damage);
}

// The dates of --since and --until, in the local time of `clock`.
std::string read_journal_dates(platform::Clock& clock, ViewerCommand& c) {
    // A date that was not given leaves its option unset and so sets no limit. The first date that
    // cannot be parsed ends the work, and its message is returned; an empty string means that both
    // are in order.
    if (c.since_text) {
        c.journal_options.since = parse_journal_time(clock, *c.since_text, false);
        if (!c.journal_options.since)
            return "--since needs a date, such as 2027-01-01 or \"2027-01-01 14:30\"";
    }
    if (c.until_text) {
        c.journal_options.until = parse_journal_time(clock, *c.until_text, true);
        if (!c.journal_options.until)
            return "--until needs a date, such as 2027-01-01 or \"2027-01-01 14:30\"";
    }
    return "";
}

// The journal that vorelin.cfg of the current directory names, or empty
// with `problem` set.
std::string configured_journal(platform::FileSystem& fs, std::string& problem) {
    const ViewedFile file = read_viewed_file(fs, kConfigFile);
    if (!file.bytes) {
        problem = std::string("no journal named, and ") + kConfigFile + ": " + file.problem;
        return "";
    }
    // Only the journal's name is used from the configuration. An empty one is returned as it is,
    // with `problem` set, so the caller needs to test only the result.
    const ConfigRecord config = decode_config_file(*file.bytes);
    if (config.journal.empty())
        problem = std::string("no journal named, and ") + kConfigFile +
                  " switches none on (Journal in vorelin.conf)";
    return config.journal;
}

// The status of the node in the current directory, as a report or a page.
int show_status(platform::Env env, platform::Console& errors, const ViewerCommand& c) {
    std::string problem;
    // The limit is given in hours and passed on in seconds: 24 becomes 86400.
    const std::optional<status::StatusModel> model =
        status::gather_status(env.fs, env.clock, c.late_after_hours * 3600, problem);
    if (!model) {
        errors.write("vorelinview: " + problem + "\n");
        return kViewUnreadable;
    }
    // --json matters only to the report; with --html the page goes to its file and nothing is
    // printed on success.
    if (!c.html) {
        const Report report = status::status_report(*model, env.clock);
        env.console.write(c.json ? to_json(report) : to_text(report));
        return kViewShown;
    }
    // Written beside and renamed over the old page: a reader never sees
    // half of one.
    const std::string& path = *c.html;
    // The staging file lies in the page's own directory because a rename cannot cross file
    // systems.
    const platform::FileStatus written = platform::replace_file(
        env.fs, platform::staging_path_beside(path), path, status::status_html(*model, env.clock));
    if (!written.ok()) {
        errors.write("vorelinview: " + path + ": the page is not written: " + written.message() +
                     "\n");
        return kViewUnwritten;
    }
    return kViewShown;
}

}  // namespace

int run_vorelinview(platform::Env env, platform::Console& errors,
                    const std::vector<std::string>& args) {
    const ParsedViewerCommand parsed = parse_viewer_command_line(args);
    if (!parsed.error.empty()) {
        errors.write("vorelinview: " + parsed.error + "\nTry vorelinview --help.\n");
        return kViewBadCommandLine;
    }
    // A copy, because the journal branch fills in the parsed dates and, when none was given, the
    // path.
    ViewerCommand c = parsed.command;
    if (c.help) {
        env.console.write(kViewerUsage);
        return kViewShown;
    }
    if (c.version) {
        env.console.write(std::string("vorelinview ") + kVersionText + "\n");
        return kViewShown;
    }
    // The status is that of the current directory, so this comes before anything that needs a
    // path.
    if (c.report || c.html)
        return show_status(env, errors, c);
    Damage damage;
    Shown shown;
    if (c.journal) {
        // Dates are checked before the configuration is read, so a mistyped date is reported as a
        // bad command line even where no journal is configured.
        const std::string wrong = read_journal_dates(env.clock, c);
        if (!wrong.empty()) {
            errors.write("vorelinview: " + wrong + "\nTry vorelinview --help.\n");
            return kViewBadCommandLine;
        }
        if (c.path.empty()) {
            std::string problem;
            // Kept in c.path, so that the error line and the "path" field below name the journal
            // that was really opened.
            c.path = configured_journal(env.fs, problem);
            if (c.path.empty()) {
                errors.write("vorelinview: " + problem + "\n");
                return kViewUnreadable;
            }
        }
        JournalShown journal = view_journal(env.fs, env.clock, c.path, c.journal_options);
        // The journal's view reports trouble only through a missing report. `damage` is not handed
        // to it and stays empty, so a journal that is shown ends with kViewShown.
        shown.unreadable = !journal.report;
        shown.problem = journal.problem;
        if (journal.report)
            shown.report = std::move(*journal.report);
    } else {
        shown = show(env.fs, c, damage);
    }
    if (shown.unreadable) {
        errors.write("vorelinview: " + c.path + ": " + shown.problem + "\n");
        return kViewUnreadable;
    }
    Report report = Report::object();
    report.add("path", c.path);
    // The view's fields are copied one by one to stand beside "path" and "damage" at the top
    // level, not nested in a record of their own.
    for (const auto& [name, value] : shown.report.fields())
        report.add(name, value);
    Report listed = Report::list();
    for (const std::string& d : damage)
        listed.push(Report::text(d));
    // Added even when empty, so a reader of the JSON finds the field in each report printed here.
    report.add("damage", std::move(listed));
    env.console.write(c.json ? to_json(report) : to_text(report));
    // A damaged file is printed like any other; only the exit code and the list tell it apart.
    return damage.empty() ? kViewShown : kViewDamaged;
}
