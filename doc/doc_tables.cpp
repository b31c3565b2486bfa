#include "doc/doc_tables.h"

#include <optional>

#include "common/command_table.h"
#include "common/version.h"
#include "platform/file_system.h"
#include "setup/conf_keywords.h"

namespace {

// The columns are those of the finished table, not always those of the file: for commands and
// keywords the file has two cells a row, and the middle column is filled from the code.
struct TableShape {
    const char* id;
    const char* file;
    std::vector<DocColumn> columns;
};

// Built on first use and kept for the whole run, so the references that shape_of returns stay
// valid. The order here is also the order of doc_table_ids().
const std::vector<TableShape>& table_shapes() {
    static const std::vector<TableShape> shapes = {
        {"command",
         "commands.txt",
         {{"Keyword", CellStyle::name},
          {"Arguments", CellStyle::argument},
          {"What it does", CellStyle::text}}},
        {"macro",
         "macros.txt",
         {{"Macro", CellStyle::name},
          {"Stands for", CellStyle::text},
          {"Works in", CellStyle::text},
          {"Example", CellStyle::text}}},
        {"keyword",
         "keywords.txt",
         {{"Keyword", CellStyle::name},
          {"Value", CellStyle::argument},
          {"What it sets", CellStyle::text}}},
        {"vorelinn-exit",
         "vorelinn-exit.txt",
         {{"Code", CellStyle::name}, {"Meaning", CellStyle::text}}},
        {"vorelincfg-exit",
         "vorelincfg-exit.txt",
         {{"Code", CellStyle::name}, {"Meaning", CellStyle::text}}},
        {"koblex-exit",
         "koblex-exit.txt",
         {{"Code", CellStyle::name}, {"Meaning", CellStyle::text}}},
        {"zembral-exit",
         "zembral-exit.txt",
         {{"Code", CellStyle::name}, {"Meaning", CellStyle::text}}},
    };
    return shapes;
}

const TableShape& shape_of(const std::string& id) {
    for (const TableShape& shape : table_shapes()) {
        if (shape.id == id)
            return shape;
    }
    throw DocTableError("no documentation table named " + id);
}

// A line with n tabs gives n + 1 cells. "A\t" gives "A" and "", so a trailing tab shows up as an
// empty cell for the caller to refuse.
std::vector<std::string> split_cells(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // At the last cell `tab` is npos; the count is then larger than what is left, and substr
        // clips it to the end of the line.
        cells.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

// The written form of a vorelin.conf value, from the kind the parser reads.
const char* value_text(ValueKind kind) {
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added without its text here.
    switch (kind) {
        case ValueKind::text:
            return "text";
        case ValueKind::address:
            return "address";
        case ValueKind::yes_no:
            return "Yes or No";
        case ValueKind::number:
            return "number";
        case ValueKind::removed_mode:
            return "Continue, EndScript, EndAllScripts or 0 to 2";
        case ValueKind::log_levels:
            return "level characters or a number";
        case ValueKind::attributes:
            return "attribute names, None or a number";
        case ValueKind::aka:
            return "address [zone:net]";
        case ValueKind::script:
            return "file";
        case ValueKind::domain:
            return "name outbound own-zone zones [Default] [OwnZonePlain]";
    }
    return "";
}

// The names of `rows` must be `names`, in that order: documentation that
// lags behind the code, or runs ahead of it, is an error.
void check_names(const std::string& id, const std::vector<std::vector<std::string>>& rows,
                 const std::vector<std::string>& names) {
    // Runs to the end of the longer list, so a row missing or left over at the end is caught as
    // well, against "(nothing)". With A, B, C in the code and A, C in the file, the error is at
    // row 2: C is documented where the code has B.
    for (size_t i = 0; i < names.size() || i < rows.size(); ++i) {
        const std::string documented = i < rows.size() ? rows[i][0] : "(nothing)";
        const std::string known = i < names.size() ? names[i] : "(nothing)";
        if (documented != known) {
            throw DocTableError("table " + id + " row " + std::to_string(i + 1) + " documents " +
                                documented + " where the code has " + known);
        }
    }
}

// Keyword and arguments from the command table, the description from the file.
void join_commands(DocTable& table, const std::vector<std::vector<std::string>>& descriptions) {
    std::vector<std::string> names;
    for (const CommandRow& row : kCommandRows)
        names.emplace_back(row.keyword);
    check_names(table.id, descriptions, names);
    for (int i = 0; i < kKeywordCount; ++i) {
        table.rows.push_back(
            {names[i], argument_summary(kCommandRows[i].arguments), descriptions[i][1]});
    }
}

// Keyword and value from the keyword table, the description from the file.
void join_keywords(DocTable& table, const std::vector<std::vector<std::string>>& descriptions) {
    std::vector<std::string> names;
    for (const ConfKeyword& keyword : conf_keywords())
        names.emplace_back(keyword.name);
    // Once this passes, there is one description for each keyword in the same order, which keeps
    // the index below in range.
    check_names(table.id, descriptions, names);
    size_t i = 0;
    for (const ConfKeyword& keyword : conf_keywords()) {
        std::string text = descriptions[i++][1];
        if (keyword.required)
            text += " (required)";
        table.rows.push_back({keyword.name, value_text(keyword.kind), text});
    }
}

std::string markdown_cell(const std::string& cell, CellStyle style) {
    if (cell.empty())
        return "";
    std::string text;
    for (char c : cell) {
        // A bar would end the table cell even between backquotes, so it is escaped whatever the
        // style: a|b in a name column becomes `a\|b`.
        if (c == '|')
            text += '\\';
        text += c;
    }
    return style == CellStyle::text ? text : "`" + text + "`";
}

// Text for roff with no font changes: escapes made literal, dashes kept as
// dashes, so that a keyword can be searched for as typed.
std::string roff_plain(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// A roff output line never starts with a control character.
std::string roff_line(std::string line) {
    // The inserted \& prints nothing but takes the first place in the line, so roff reads the dot
    // or quote behind it as text and not as a request.
    if (!line.empty() && (line[0] == '.' || line[0] == '\''))
        line.insert(0, "\\&");
    return line;
}

}  // namespace

const std::vector<std::string>& doc_table_ids() {
    // Derived from the shapes once, so a table added there is listed without a second edit.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        for (const TableShape& shape : table_shapes())
            list.emplace_back(shape.id);
        return list;
    }();
    return ids;
}

std::vector<std::vector<std::string>> parse_table_text(std::string_view text, size_t cells) {
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    int line_number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // After a last line without a line feed this is one past the size, which ends the loop
        // just the same.
        start = end + 1;
        // Counted before comments and empty lines are skipped, so an error names the line as an
        // editor numbers it.
        ++line_number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> row = split_cells(line);
        if (row.size() != cells) {
            throw DocTableError("line " + std::to_string(line_number) + " has " +
                                std::to_string(row.size()) + " cells, not " +
                                std::to_string(cells));
        }
        for (const std::string& cell : row) {
            // In a file with CR LF line ends the CR would stick to the last cell of each row and
            // end up in the rendered page.
            if (cell.empty() || cell.find('\r') != std::string::npos)
                throw DocTableError("line " + std::to_string(line_number) +
                                    " has an empty cell or a carriage return");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

DocTable load_doc_table(const std::string& table_dir, const std::string& id) {
    // Looked up outside the try block: an unknown id has no file, so its error goes out without a
    // path.
    const TableShape& shape = shape_of(id);
    const std::string path = table_dir + "/" + shape.file;
    const std::optional<std::string> text =
        platform::read_whole_file(platform::posix_file_system(), path);
    if (!text)
        throw DocTableError("can't read " + path);
    DocTable table{shape.id, shape.columns, {}};
    // Errors from parsing know the line and those from joining know the row, but neither knows the
    // file; the path is put in front of both here.
    try {
        if (id == "command") {
            // Two cells, keyword and description. The shape's own count of three would refuse each
            // row, as the arguments aren't in the file.
            join_commands(table, parse_table_text(*text, 2));
        } else if (id == "keyword") {
            join_keywords(table, parse_table_text(*text, 2));
        } else {
            table.rows = parse_table_text(*text, shape.columns.size());
        }
    } catch (const DocTableError& error) {
        throw DocTableError(path + ": " + error.what());
    }
    return table;
}

// A row must not have more cells than the table has columns, since the column is taken by the
// cell's index with no range check. The same holds for render_roff.
std::string render_markdown(const DocTable& table) {
    std::string title = "|";
    std::string rule = "|";
    for (const DocColumn& column : table.columns) {
        title += " " + column.title + " |";
        rule += "---|";
    }
    std::string out = title + "\n" + rule + "\n";
    for (const auto& row : table.rows) {
        out += "|";
        for (size_t i = 0; i < row.size(); ++i)
            out += " " + markdown_cell(row[i], table.columns[i].style) + " |";
        out += "\n";
    }
    return out;
}

std::string roff_text(std::string_view text) {
    std::string out;
    bool code = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t tick = text.find('`', start);
        if (tick == std::string_view::npos)
            tick = text.size();
        // Each piece between backquotes is escaped by itself, before the font changes are added;
        // escaping the finished line would turn their backslashes into printed ones.
        out += roff_plain(text.substr(start, tick - start));
        if (tick == text.size())
            break;
        out += code ? "\\fR" : "\\fB";
        code = !code;
        start = tick + 1;
    }
    // Without this an unclosed backquote would leave bold switched on for the text that follows on
    // the page.
    if (code)
        out += "\\fR";
    return roff_line(out);
}

std::string render_roff(const DocTable& table) {
    std::string out;
    for (const auto& row : table.rows) {
        std::string tag;
        std::vector<std::string> body;
        for (size_t i = 0; i < row.size(); ++i) {
            const DocColumn& column = table.columns[i];
            switch (column.style) {
                case CellStyle::name:
                    // Names and arguments gather in one tag, whatever their number, while text
                    // cells become the body below it.
                    tag += (tag.empty() ? "" : " ") + ("\\fB" + roff_plain(row[i]) + "\\fR");
                    break;
                case CellStyle::argument:
                    if (!row[i].empty())
                        tag += " \\fI" + roff_plain(row[i]) + "\\fR";
                    break;
                case CellStyle::text:
                    // The first text stands without a title. Further ones are led by theirs, as in
                    // "Example: ...", and the title is joined on before roff_text so that it is
                    // escaped too.
                    body.push_back(body.empty() ? roff_text(row[i])
                                                : roff_text(column.title + ": " + row[i]));
                    break;
            }
        }
        // .TP takes the next output line as the tag, so the tag has to be exactly one line,
        // guarded against a leading dot or quote.
        out += ".TP\n" + roff_line(tag) + "\n";
        // roff fills adjoining lines into one paragraph; .br makes each further text start on a
        // new line.
        for (size_t i = 0; i < body.size(); ++i)
            out += (i == 0 ? "" : ".br\n") + body[i] + "\n";
    }
    return out;
}

std::string expand_page(std::string_view page, const std::string& table_dir) {
    std::string out;
    size_t start = 0;
    while (start < page.size()) {
        size_t end = page.find('\n', start);
        if (end == std::string_view::npos)
            end = page.size();
        std::string line(page.substr(start, end - start));
        start = end + 1;
        // "@table " takes 7 characters and the closing '@' one, so "@table macro@" with its 13
        // leaves 5 for the id. A marker with no id, or with other text around it, passes through
        // as an ordinary line.
        if (line.starts_with("@table ") && line.ends_with("@") && line.size() > 8) {
            // The rendered list brings its own line feeds, so none is added here.
            out += render_roff(load_doc_table(table_dir, line.substr(7, line.size() - 8)));
            continue;
        }
        // The search goes on at the start of the inserted text, not behind it. It comes to an end
        // because the version text doesn't contain the marker.
        for (size_t at = line.find("@version@"); at != std::string::npos;
             at = line.find("@version@", at))
            line.replace(at, 9, kVersionText);
        // The last line gets a line feed even when the page ended without one.
        out += line + "\n";
    }
    return out;
}
