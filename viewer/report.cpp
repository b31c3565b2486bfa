/*
 * Builds and searches the report tree: the static makers fill one node, and add and push store a
 * child and return it to be filled in place.
 */
#include "viewer/report.h"

Report Report::text(std::string_view bytes) {
    Report r(Kind::text);
    r.bytes_ = std::string(bytes);
    return r;
}

Report Report::number(int64_t value) {
    Report r(Kind::number);
    r.value_ = value;
    return r;
}

Report Report::truth(bool value) {
    Report r(Kind::truth);
    r.value_ = value ? 1 : 0;
    return r;
}

// The reference lasts only until the next add to the same report, which may move the fields.
Report& Report::add(std::string_view name, Report value) {
    fields_.emplace_back(std::string(name), std::move(value));
    return fields_.back().second;
}

Report& Report::push(Report value) {
    items_.push_back(std::move(value));
    return items_.back();
}

// With a repeated name, the first field added wins.
const Report* Report::field(std::string_view name) const {
    for (const auto& [key, value] : fields_) {
        if (key == name)
            return &value;
    }
    return nullptr;
}
