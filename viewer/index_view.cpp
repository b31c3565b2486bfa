/*
 * Summarises a node index: the record count, the addresses held more than once and, if asked for,
 * where one address stands. The records are decoded once and passed to duplicates and lookup,
 * which compare differently: the first counts the point as part of the address, the second leaves
 * it out.
 */
#include "viewer/index_view.h"

#include <map>
#include <tuple>

#include "common/address.h"
#include "formats/node_index_file.h"

namespace {

auto key_of(const IndexRecord& r) {
    return std::make_tuple(r.zone, r.net, r.node, r.point);
}

Report duplicates(const std::vector<IndexRecord>& records) {
    std::map<std::tuple<uint16_t, uint16_t, uint16_t, uint16_t>, size_t> seen;
    std::vector<IndexRecord> order;
    for (const IndexRecord& r : records) {
        // A new key starts at 0, so this is true only the first time an address is met. `order`
        // thus keeps the order of the file, where the map would sort by number.
        if (seen[key_of(r)]++ == 0)
            order.push_back(r);
    }
    Report list = Report::list();
    for (const IndexRecord& r : order) {
        const size_t times = seen[key_of(r)];
        if (times < 2)
            continue;
        // push returns the item inside the list, which is then filled in place.
        Report& item = list.push(Report::object());
        item.add("address", format_address(r));
        item.add_number("times", static_cast<int64_t>(times));
    }
    return list;
}

Report lookup(const std::vector<IndexRecord>& records, const std::string& text) {
    const NetAddress wanted = parse_address(text);
    Report r = Report::object();
    r.add("address", format_address_3d(wanted));
    Report at = Report::words();
    for (size_t i = 0; i < records.size(); ++i) {
        const IndexRecord& rec = records[i];
        // The search does not stop at the first match, so repeated addresses and points of one
        // node are all listed. Positions count from 1.
        if (rec.zone == wanted.zone && rec.net == wanted.net && rec.node == wanted.node)
            at.push(Report::number(static_cast<int64_t>(i + 1)));
    }
    // Asked before `at` is moved away on the next line.
    r.add_truth("listed", !at.items().empty());
    r.add("records", std::move(at));
    return r;
}

}  // namespace

Report view_node_index(std::string_view bytes, const ViewOptions& options, Damage& damage) {
    const std::vector<IndexRecord> records = decode_index_records(bytes);
    Report r = Report::object();
    r.add("kind", "node index");
    r.add_number("records", static_cast<int64_t>(records.size()));
    const size_t trailing = bytes.size() % kIndexRecordSize;
    if (trailing != 0) {
        damage.push_back(std::to_string(trailing) +
                         " bytes after the last whole record are ignored");
    }
    if (records.empty())
        damage.push_back("no record: the tracker refuses an empty index");
    r.add("duplicates", duplicates(records));
    if (options.find_address)
        r.add("lookup", lookup(records, *options.find_address));
    return r;
}
