// The journal for reading: the story of each message found (where it came
// from, each script line that acted and its result, where it went and
// whether the mailer has taken it), or the last runs with their counts.
// The journal is opened read-only and never created.
#ifndef VORELIN_VIEWER_JOURNAL_VIEW_H
#define VORELIN_VIEWER_JOURNAL_VIEW_H

#include <optional>
#include <string>

#include "formats/journal.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "viewer/report.h"
#include "viewer/view_options.h"

struct JournalShown {
    std::optional<Report> report;  // nothing when the journal cannot be read
    std::string problem;           // why not
};

// One run with its counts, as --runs and the status report show it.
Report run_report(platform::Clock& clock, const JournalRun& run);

JournalShown view_journal(platform::FileSystem& fs, platform::Clock& clock, const std::string& path,
                          const JournalOptions& options);

#endif
