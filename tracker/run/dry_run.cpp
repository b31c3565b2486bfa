#include "tracker/run/dry_run.h"

#include <string>

#include "common/shown_text.h"

namespace {

constexpr char kShown[] = "Dry run : ";

}  // namespace

DryRun::DryRun(platform::Env real) : real_(real), fs_(real.fs, nullptr), starter_(nullptr) {}

void DryRun::show_through(Tracker& t) {
    tracker_ = &t;
    // Paths come from messages too (attaches, subjects as file names).
    const auto tell = [&t](const std::string& change) {
        t.log.print(kShown + shown_escaped(change) + "\n");
    };
    fs_.set_report(tell);
    starter_.set_report(tell);
    // The line is escaped by the log already. The new files made before
    // it are told before it.
    t.log.line_sink = [this, &t](const std::string& line) {
        fs_.tell_waiting_files();
        t.log.print(std::string(kShown) + "would log " + line + "\n");
    };
}

void DryRun::announce() {
    announced_ = true;
    tracker_->log.print(std::string(kShown) +
                        "nothing on the disk changes and no program starts; each change is "
                        "shown as what the run would do\n");
}

void DryRun::tell_journal(const std::string& path) {
    tracker_->log.print(std::string(kShown) + "would write the journal " + shown_escaped(path) +
                        "\n");
}

void DryRun::finish() {
    fs_.tell_waiting_files();
    if (!announced_)
        return;
    const size_t changes = fs_.changes();
    tracker_->log.print(std::string(kShown) + std::to_string(changes) +
                        (changes == 1 ? " change" : " changes") + " shown, none made\n");
}
