// The reference tables of the documentation: script commands, macros,
// vorelin.conf keywords, exit codes. Each is read from doc/tables/ and,
// where the code holds the names (the command table, the keyword table),
// joined with the code's own table, so that a command or keyword without
// its line of documentation stops the build. The guide shows each table as
// Markdown and the man pages as roff, both rendered here from one source.
#ifndef VORELIN_DOC_DOC_TABLES_H
#define VORELIN_DOC_DOC_TABLES_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class CellStyle {
    name,      // a keyword, macro or code: the tag of a man page entry
    argument,  // what follows the name in the tag, in italics
    text,      // prose, may hold `code`
};

struct DocColumn {
    std::string title;
    CellStyle style;
};

struct DocTable {
    std::string id;
    std::vector<DocColumn> columns;
    std::vector<std::vector<std::string>> rows;
};

// A table file or a join that does not fit.
class DocTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every table id, in the order the guide shows them.
const std::vector<std::string>& doc_table_ids();

// The table `id`, read from `table_dir` (doc/tables). Throws DocTableError.
DocTable load_doc_table(const std::string& table_dir, const std::string& id);

// The rows of a table file: tab-separated cells, one row a line; empty
// lines and lines starting with '#' are skipped. Throws DocTableError when
// a row has not `cells` cells.
std::vector<std::vector<std::string>> parse_table_text(std::string_view text, size_t cells);

// The table as the guide shows it: a title row, a rule, one row a line.
std::string render_markdown(const DocTable& table);

// The table as a man page list: one .TP entry per row.
std::string render_roff(const DocTable& table);

// A line of prose for roff: `code` in bold, the characters roff would
// take for requests or escapes made harmless.
std::string roff_text(std::string_view text);

// A page template with each line "@table ID@" replaced by that table and
// every "@version@" by the version text.
std::string expand_page(std::string_view page, const std::string& table_dir);

#endif
