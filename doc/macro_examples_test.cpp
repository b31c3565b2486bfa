// The examples of the macro table are what the macros give: each is
// expanded, in a script line and in a template, for the sample message and
// time that the table describes.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "doc/doc_tables.h"
#include "tests/support/local_time.h"
#include "tracker/compose/compose_test_support.h"
#include "tracker/compose/line_macros.h"
#include "tracker/compose/template_expander.h"

namespace {

// Thursday, 5 March 2026, 09:07:03 UTC, as the table's header says.
constexpr std::time_t kSampleRunTime = 1772701623;

struct MacroExamples : composetest::ComposeFixture {
    MacroExamples() {
        StoredMessageHeader& header = message.file.header();
        header.from_name = "Ann Smith";
        header.to_name = "Bob Jones";
        header.subject = "Re: meeting";
        header.date_time = "05 Mar 26  09:07:03";
        message.analysis.origin_text = "2:5020/1.5";
        message.analysis.destination_text = "1:234/56";
        message.analysis.from_address = NetAddress{2, 5020, 1, 5};
        message.analysis.to_address = NetAddress{1, 234, 56, 0};
        tracker.config.record.macro_n_text = "the Vorelin demo node";
        clock.set(kSampleRunTime);
    }

    std::string in_template(const std::string& text) {
        node.write("example.tpl", text);
        std::string output;
        EXPECT_EQ(
            expand_template(tracker.env.fs, tracker.log, tracker.config.record, tracker.env.clock,
                            message, node.file("example.tpl"), TemplateTarget::file, output),
            TemplateResult::expanded);
        return output;
    }
};

// The one `code` span a cell holds, or nothing when it holds more.
std::optional<std::string> single_code_span(const std::string& cell) {
    if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`')
        return std::nullopt;
    const std::string inner = cell.substr(1, cell.size() - 2);
    if (inner.find('`') != std::string::npos)
        return std::nullopt;
    return inner;
}

TEST_F(MacroExamples, GiveWhatTheTableShows) {
    const DocTable table = load_doc_table(std::string(VORELIN_SOURCE_DIR) + "/doc/tables", "macro");
    const platform::LocalTime run_time = testsupport::local_time(2026, 3, 5, 9, 7, 3, 4);
    for (const auto& row : table.rows) {
        const std::string& macro = row[0];
        const bool in_lines = row[2].find("lines") != std::string::npos;
        const std::optional<std::string> example = single_code_span(row[3]);
        if (!in_lines)
            continue;  // the body macros, shown in prose
        ASSERT_TRUE(example) << macro << ": a line macro's example is one `code` span";
        EXPECT_EQ(expand_line_macros(tracker.config.record, message, run_time, macro), *example)
            << macro << " in a script line";
        EXPECT_EQ(in_template(macro), *example) << macro << " in a template";
    }
}

}  // namespace
