/*
 * Turns the text of a configuration file into a record, its lists and a collection of errors.
 * parse_conf cuts the text into numbered lines and hands each to read_line, which finds the
 * keyword and passes the remaining fields to the reader for its kind; finish then adds the faults
 * that only the whole file can show. An error does not end the parse, so one pass reports the
 * faults of many lines. The result can therefore be partly filled, and its error list tells
 * whether it is complete.
 */
#include "setup/conf_parser.h"

#include <map>
#include <optional>
#include <string_view>

#include "common/address.h"
#include "common/field_cursor.h"
#include "setup/attribute_names.h"
#include "setup/conf_keywords.h"
#include "setup/conf_values.h"
#include "setup/log_levels.h"
#include "stringlib/quarvel.h"

namespace {

constexpr size_t kMaxText = config_format::kText - 1;

// The fields of one line, taken with substr: words end at blanks or tabs,
// and the rest of the line is taken whole.
class LineFields {
public:
    explicit LineFields(const std::string& line) : cursor_(line) {}

    std::string next_word() { return cursor_.next_of(" \t"); }
    std::string rest() { return cursor_.rest(); }

private:
    FieldCursor cursor_;
};

std::string quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// The line without its line end and trailing blanks.
std::string trimmed_line(std::string_view raw) {
    size_t end = raw.size();
    // Lines are cut at the newline alone, so a file with CRLF line ends leaves a carriage return
    // here, which would otherwise become part of the last value.
    while (end > 0 && (raw[end - 1] == '\r' || raw[end - 1] == ' ' || raw[end - 1] == '\t'))
        --end;
    return std::string(raw.substr(0, end));
}

bool is_comment_or_empty(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == ';' || line[first] == '#';
}

// A ';' after a blank, outside double quotes, where it would start a comment
// in most configuration files: taken as part of the value, it would change
// the value silently ("ScanMask netmail/*.msg ; the tosser's" finds nothing).
// Nothing when there is none.
std::optional<std::string> comment_after_value(std::string_view values) {
    bool in_quotes = false;
    // With the values a.msg ;x this returns ";x". Both a;b and "a ;b" pass: the first has no blank
    // before the semicolon, the second has it inside quotes.
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == '"')
            in_quotes = !in_quotes;
        else if (!in_quotes && values[i] == ';' && i > 0 &&
                 (values[i - 1] == ' ' || values[i - 1] == '\t'))
            return std::string(values.substr(i));
    }
    return std::nullopt;
}

// Gathers the state of one parse across its lines. Use one object for each text and call finish
// last, since it moves the result out.
class ConfParser {
public:
    explicit ConfParser(std::string_view file_name) : file_name_(file_name) {
        // Set before any line is read, so a file without LogLevels keeps this default and a valid
        // LogLevels line replaces it.
        result_.set.record.log_mask = kDefaultLogMask;
    }

    void read_line(int number, std::string_view raw);
    ConfParse finish();

private:
    void error(int line, const std::string& text);
    bool fits(int line, const std::string& what, const std::string& text);
    bool first_time(int line, const ConfKeyword& keyword);
    // The one word a keyword takes; empty, with an error, when it is not
    // exactly one.
    std::string single_word(int line, const ConfKeyword& keyword, LineFields& fields);

    void record_field(int line, const ConfKeyword& keyword, LineFields& fields);
    void text_field(int line, const ConfKeyword& keyword, const std::string& raw);
    void aka_line(int line, LineFields& fields);
    void script_line(int line, LineFields& fields);
    void domain_line(int line, LineFields& fields);
    void domain_options(int line, LineFields& fields, DomainEntry& domain);

    // Sets a 16-bit or flag field from what a value reader gave.
    template <typename T>
    void store(int line, const ConfKeyword& keyword, const ValueOr<T>& value,
               T ConfigRecord::*field) {
        // After a failed read the field keeps the value it had, and parsing goes on.
        if (!value.ok()) {
            error(line, std::string(keyword.name) + ": " + value.error);
            return;
        }
        result_.set.record.*field = value.value;
    }

    std::string file_name_;
    ConfParse result_;
    std::map<int32_t, int> first_line_;  // keyword token -> line it was given on
};

void ConfParser::error(int line, const std::string& text) {
    std::string where = file_name_ + ":";
    if (line > 0)
        where += std::to_string(line) + ":";
    result_.errors.push_back(where + " " + text);
    result_.faults.push_back({line, text});
}

// Reports the excess itself, so a caller only has to skip storing the text.
bool ConfParser::fits(int line, const std::string& what, const std::string& text) {
    if (text.size() <= kMaxText)
        return true;
    error(line, what + " is " + std::to_string(text.size()) +
                    " characters long; the field holds at most " + std::to_string(kMaxText));
    return false;
}

bool ConfParser::first_time(int line, const ConfKeyword& keyword) {
    const auto [at, inserted] = first_line_.emplace(keyword.token, line);
    if (inserted)
        result_.keyword_lines[keyword.name] = line;
    if (!inserted) {
        error(line, std::string(keyword.name) + " is given twice (first on line " +
                        std::to_string(at->second) + ")");
    }
    return inserted;
}

// record_field has already refused an empty value, so callers take an empty result to mean that
// the error is reported and there is nothing to store.
std::string ConfParser::single_word(int line, const ConfKeyword& keyword, LineFields& fields) {
    const std::string word = fields.next_word();
    const std::string extra = fields.rest();
    if (!extra.empty()) {
        error(line,
              std::string(keyword.name) + " takes one value; " + quoted(extra) + " is too much");
        return "";
    }
    return word;
}

void ConfParser::read_line(int number, std::string_view raw) {
    // Checked first because the keyword is passed on as a C string, which a NUL would cut short.
    if (raw.find('\0') != std::string_view::npos) {
        error(number, "the line holds a NUL byte");
        return;
    }
    const std::string line = trimmed_line(raw);
    if (is_comment_or_empty(line))
        return;
    LineFields fields(line);
    const std::string word = fields.next_word();
    const int32_t token = GetToken(conf_keyword_tokens(), word.c_str(), 0, 0);
    // Must come before conf_keyword, which would index the table with -1 for token 0.
    if (token == 0) {
        error(number, "unknown keyword " + quoted(word));
        return;
    }
    // Looks at a copy of the fields, so the reader chosen below still finds them unread. A line
    // refused here never reaches first_time; a required keyword on it is therefore reported as
    // missing too.
    if (const std::optional<std::string> comment = comment_after_value(LineFields(fields).rest())) {
        error(number, word + ": a comment cannot follow the value (" + quoted(*comment) +
                          "); put it on a line of its own, or quote a value that holds \" ;\"");
        return;
    }
    const ConfKeyword& keyword = conf_keyword(token);
    // The list keywords may be repeated, each line adding an entry. The rest go to record_field,
    // which allows them once.
    switch (keyword.kind) {
        case ValueKind::aka:
            aka_line(number, fields);
            break;
        case ValueKind::script:
            script_line(number, fields);
            break;
        case ValueKind::domain:
            domain_line(number, fields);
            break;
        default:
            record_field(number, keyword, fields);
            break;
    }
}

void ConfParser::record_field(int line, const ConfKeyword& keyword, LineFields& fields) {
    if (!first_time(line, keyword))
        return;
    // The copy is used up by this test while fields stays at the start of the value.
    LineFields peek = fields;
    if (peek.rest().empty()) {
        error(line, std::string(keyword.name) + " needs a value");
        return;
    }
    switch (keyword.kind) {
        case ValueKind::text:
            text_field(line, keyword, fields.rest());
            break;
        case ValueKind::address: {
            const std::string address = single_word(line, keyword, fields);
            if (address.empty())
                break;
            if (!is_address_text(address)) {
                error(line, std::string(keyword.name) + ": " + quoted(address) +
                                " is not an address (zone:net/node[.point][@domain])");
            } else if (fits(line, keyword.name, address)) {
                result_.set.record.*keyword.text = address;
            }
            break;
        }
        case ValueKind::yes_no: {
            const std::string word = single_word(line, keyword, fields);
            if (!word.empty())
                store(line, keyword, parse_yes_no(word), keyword.flag);
            break;
        }
        case ValueKind::number: {
            const std::string word = single_word(line, keyword, fields);
            if (!word.empty())
                store(line, keyword, parse_number16(word), keyword.number);
            break;
        }
        case ValueKind::removed_mode: {
            const std::string word = single_word(line, keyword, fields);
            if (!word.empty())
                store(line, keyword, parse_removed_mode(word), keyword.number);
            break;
        }
        case ValueKind::log_levels:
            store(line, keyword, parse_log_levels(fields.rest()), keyword.number);
            break;
        // Takes the rest of the line instead of one word, since a mask such as SNT K/S is several
        // names separated by blanks.
        case ValueKind::attributes:
            store(line, keyword, parse_attribute_mask(fields.rest()), keyword.number);
            break;
        // Only the list kinds are left, and read_line sends those elsewhere.
        default:
            break;
    }
}

void ConfParser::text_field(int line, const ConfKeyword& keyword, const std::string& raw) {
    const std::string text = unquote_text(raw);
    // record_field tested the raw text, where a pair of quotes counts as a value. This second test
    // catches a required keyword that is empty once unquoted, while an optional one may be set to
    // empty text that way.
    if (keyword.required && text.empty()) {
        error(line, std::string(keyword.name) + " needs a value");
        return;
    }
    if (fits(line, keyword.name, text))
        result_.set.record.*keyword.text = text;
}

// Aka <address> [<zone>:<net>]: the address is used towards destinations in
// the given zone and net, by default its own.
void ConfParser::aka_line(int line, LineFields& fields) {
    const std::string address = fields.next_word();
    const std::string selector = fields.next_word();
    const std::string extra = fields.rest();
    if (address.empty()) {
        error(line, "Aka needs an address");
        return;
    }
    if (!extra.empty()) {
        error(line, "Aka takes an address and a zone:net; " + quoted(extra) + " is too much");
        return;
    }
    if (!is_address_text(address)) {
        error(line,
              "Aka: " + quoted(address) + " is not an address (zone:net/node[.point][@domain])");
        return;
    }
    if (!fits(line, "Aka address", address))
        return;
    AkaEntry aka;
    aka.address_text = address;
    // Without a selector, Aka 1:2/3 gets zone "1" and net "2" from its own address. With one, as
    // in Aka 1:2/3 4:5, it gets "4" and "5".
    if (selector.empty()) {
        const NetAddress own = parse_address(address);
        aka.zone_text = std::to_string(own.zone);
        aka.net_text = std::to_string(own.net);
    } else {
        const ValueOr<ZoneNet> given = parse_zone_net(selector);
        if (!given.ok()) {
            error(line, "Aka: " + given.error);
            return;
        }
        aka.zone_text = given.value.zone_text;
        aka.net_text = given.value.net_text;
    }
    result_.set.akas.push_back(aka);
}

void ConfParser::script_line(int line, LineFields& fields) {
    const std::string path = unquote_text(fields.rest());
    if (path.empty()) {
        error(line, "Script needs a file name");
        return;
    }
    // The path and its line number are added together, so script_lines[i] is the line of
    // scripts[i]. domain_line keeps the same pairing for domains.
    if (fits(line, "Script", path)) {
        result_.set.scripts.push_back(MaskEntry{path});
        result_.script_lines.push_back(line);
    }
}

// Domain <name> <outbound dir> <own zone> <zone list> [Default] [OwnZonePlain]
void ConfParser::domain_line(int line, LineFields& fields) {
    std::string name = fields.next_word();
    const std::string outbound = fields.next_word();
    const std::string own_zone = fields.next_word();
    const std::string zones = fields.next_word();
    // Words are taken in order, so a zone list that is present means the three before it are too.
    // That also makes name.front() below valid.
    if (zones.empty()) {
        error(line, "Domain needs a name, an outbound directory, its own zone and its zone list");
        return;
    }
    if (name.front() != '@')
        name.insert(0, "@");  // the tracker compares it with an address's "@domain"
    // The checks from here on do not return early, so one line can report several faults. The
    // entry is kept only if the error count is unchanged at the end.
    const size_t errors_before = result_.errors.size();
    // A lone "@" has length 1 and is refused. The length check that follows counts the added "@"
    // as well, so fido is measured as "@fido".
    if (name.size() == 1)
        error(line, "Domain: the name is empty");
    fits(line, "Domain name", name);
    fits(line, "Domain outbound directory", outbound);
    const ValueOr<uint16_t> zone = parse_number16(own_zone);
    if (!zone.ok())
        error(line, "Domain: own zone " + zone.error);
    const ValueOr<std::string> list = parse_zone_list(zones);
    if (!list.ok())
        error(line, "Domain: zone list " + list.error);
    else
        fits(line, "Domain zone list", list.value);

    DomainEntry domain;
    domain.domain_name = name;
    domain.outbound_dir = outbound;
    // After a failed read this value means nothing, but the error already counted keeps the entry
    // from being added.
    domain.own_zone = zone.value;
    domain.zone_list = list.value;
    domain_options(line, fields, domain);
    if (result_.errors.size() == errors_before) {
        result_.set.domains.push_back(domain);
        result_.domain_lines.push_back(line);
    }
}

// Options may come in any order, and repeating one changes nothing. An unknown word is reported
// and reading goes on; the error it adds makes domain_line drop the entry.
void ConfParser::domain_options(int line, LineFields& fields, DomainEntry& domain) {
    // Numbered from 1 because 0 is the value of the table's closing row, which leads to the
    // default case.
    enum : int32_t { kDefault = 1, kOwnZonePlain = 2 };
    static const TokenEntry kOptions[] = {
        {"Default", kDefault}, {"OwnZonePlain", kOwnZonePlain}, {"", 0}};
    for (std::string word = fields.next_word(); !word.empty(); word = fields.next_word()) {
        switch (GetToken(kOptions, word.c_str(), 0, 0)) {
            case kDefault:
                domain.is_default = 1;
                break;
            case kOwnZonePlain:
                domain.own_zone_plain = 1;
                break;
            default:
                error(line, "Domain: " + quoted(word) + " is not Default or OwnZonePlain");
                break;
        }
    }
}

ConfParse ConfParser::finish() {
    for (const ConfKeyword& keyword : conf_keywords()) {
        if (keyword.required && first_line_.count(keyword.token) == 0)
            error(0, std::string(keyword.name) + " is missing");
    }
    bool has_default = false;
    // Only accepted domains are looked at, so a Default line dropped for another fault brings up
    // this message as well.
    for (const DomainEntry& domain : result_.set.domains)
        has_default = has_default || domain.is_default != 0;
    if (!has_default)
        error(0, "no Domain line is marked Default; the tracker needs a default domain");
    // A member is not moved implicitly on return; without std::move the whole result would be
    // copied.
    return std::move(result_);
}

}  // namespace

ConfParse parse_conf(std::string_view file_name, std::string_view text) {
    ConfParser parser(file_name);
    int number = 0;
    size_t start = 0;
    // A final newline adds no empty line: "a\nb" and "a\nb\n" both give two. Empty text reads no
    // line at all, yet finish still reports the missing keywords.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        parser.read_line(++number, text.substr(start, end - start));
        start = end + 1;
    }
    return parser.finish();
}
