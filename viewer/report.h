// What the viewer found in a file, as a tree of named fields, lists, texts,
// numbers and truth values. Every reader builds one; the text and the JSON
// writers print the same tree, so the two outputs never tell different
// stories.
#ifndef VORELIN_VIEWER_REPORT_H
#define VORELIN_VIEWER_REPORT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Report {
public:
    enum class Kind { object, list, text, number, truth };

    static Report object() { return Report(Kind::object); }
    static Report list() { return Report(Kind::list); }
    // A list of short words that the text output puts on one line
    // ("PVT LOC"); JSON writes it as any other list.
    static Report words() {
        Report r(Kind::list);
        r.on_one_line_ = true;
        return r;
    }
    // Bytes as they are: message texts are 8-bit, the writers escape them.
    static Report text(std::string_view bytes);
    static Report number(int64_t value);
    static Report truth(bool value);

    // A field of an object, in the order added.
    Report& add(std::string_view name, Report value);
    Report& add(std::string_view name, std::string_view bytes) { return add(name, text(bytes)); }
    Report& add(std::string_view name, const char* bytes) { return add(name, text(bytes)); }
    Report& add_number(std::string_view name, int64_t value) { return add(name, number(value)); }
    Report& add_truth(std::string_view name, bool value) { return add(name, truth(value)); }
    // An item of a list.
    Report& push(Report value);

    Kind kind() const { return kind_; }
    bool on_one_line() const { return on_one_line_; }
    const std::string& bytes() const { return bytes_; }
    int64_t value() const { return value_; }
    const std::vector<std::pair<std::string, Report>>& fields() const { return fields_; }
    const std::vector<Report>& items() const { return items_; }
    // The field of that name, or null.
    const Report* field(std::string_view name) const;

private:
    explicit Report(Kind kind) : kind_(kind) {}

    Kind kind_;
    bool on_one_line_ = false;
    std::string bytes_;
    int64_t value_ = 0;
    std::vector<std::pair<std::string, Report>> fields_;
    std::vector<Report> items_;
};

#endif
