/*
 * Reports a JAM base from its header, text, index and last-read files. view_jam_base loads them
 * into a BaseFiles and gives up early only if the .jhr file cannot be read. messages_report then
 * walks that file, collecting the offsets of the message headers and the number of messages not
 * deleted. The index is checked against those offsets and the base header against that number, so
 * the walk has to come first. Whatever does not fit is added to the damage list while reading goes
 * on.
 */
#include "viewer/jam_view.h"

#include <set>

#include "common/ascii.h"
#include "formats/jam_format.h"
#include "formats/jam_names.h"
#include "platform/byte_fields.h"
#include "viewer/field_text.h"
#include "viewer/message_text.h"
#include "viewer/viewed_file.h"

namespace {

using platform::get_u16;
using platform::get_u32;

// Checks no bounds: the callers pad a cut header with zeros or test the remaining size before they
// read.
const unsigned char* at(const std::string& bytes, size_t offset) {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

bool has_signature(const std::string& bytes, size_t offset) {
    // The size goes first, because compare throws when the offset lies beyond the end.
    return bytes.size() >= offset + jam::kSignatureSize &&
           bytes.compare(offset, jam::kSignatureSize,
                         reinterpret_cast<const char*>(jam::kSignature), jam::kSignatureSize) == 0;
}

size_t next_signature(const std::string& bytes, size_t from) {
    return bytes.find(
        std::string(reinterpret_cast<const char*>(jam::kSignature), jam::kSignatureSize), from);
}

Report jam_attribute_names(uint32_t attributes) {
    Report names = Report::words();
    // Collects the masks of the table, so that the bits outside it can be told afterwards.
    uint32_t known = 0;
    for (const JamAttributeBit& bit : jam_attribute_bits()) {
        known |= bit.mask;
        if (attributes & bit.mask)
            names.push(Report::text(bit.name));
    }
    // Bits without a name are shown together as one value, unlike in attribute_names, which shows
    // each by itself.
    if (attributes & ~known)
        names.push(Report::text(hex_text(attributes & ~known, 8)));
    return names;
}

// The flags tell a file that could not be read from an empty one. The header has no flag, since
// without it nothing here is used.
struct BaseFiles {
    std::string header, text, index, lastread;
    bool has_text = false, has_index = false, has_lastread = false;
};

Report base_header_report(const std::string& h, Damage& damage) {
    using namespace jam::base;
    Report r = Report::object();
    if (h.size() < jam::kBaseHeaderSize) {
        damage.push_back("the base header is cut short: " + std::to_string(h.size()) + " of " +
                         std::to_string(jam::kBaseHeaderSize) + " bytes");
    }
    if (!has_signature(h, kSignatureAt))
        damage.push_back("the base header has no JAM signature");
    // Cut or filled with zeros to the full size, so that the reads below stay in bounds. Fields
    // missing from a short file show as 0, a date as 1970-01-01 00:00:00.
    std::string padded = h.substr(0, jam::kBaseHeaderSize);
    padded.resize(jam::kBaseHeaderSize, '\0');
    r.add("date_created", seconds_date_text(get_u32(at(padded, kDateCreated))));
    r.add_number("modification_counter", get_u32(at(padded, kModificationCounter)));
    r.add_number("active_messages", get_u32(at(padded, kActiveMessages)));
    r.add("password_crc", hex_text(get_u32(at(padded, kPasswordCrc)), 8));
    r.add_number("base_message_number", get_u32(at(padded, kBaseMessageNumber)));
    return r;
}

// Walks the subfields between `from` and `end`, which must not lie beyond the file unless the
// range is empty. `header_at` serves only to name the message in the damage list.
Report subfields_report(const std::string& h, size_t from, size_t end, size_t header_at,
                        Damage& damage) {
    Report list = Report::list();
    size_t offset = from;
    while (offset < end) {
        // Too few bytes for an id and a length, so neither can be read and the walk ends.
        if (end - offset < jam::kSubfieldHeaderSize) {
            damage.push_back("message at offset " + std::to_string(header_at) +
                             ": a subfield header is cut short");
            break;
        }
        const uint16_t id = get_u16(at(h, offset + jam::subfield::kId));
        const uint32_t length = get_u32(at(h, offset + jam::subfield::kDataLength));
        const size_t data_at = offset + jam::kSubfieldHeaderSize;
        Report& item = list.push(Report::object());
        const char* name = jam_subfield_name(id);
        item.add("name", *name != '\0' ? std::string(name) : "unknown");
        item.add_number("id", id);
        // Compares with what is left instead of adding, so a huge length cannot wrap around. With
        // 20 bytes left and a length of 30, the 20 are shown and the walk ends, because the start
        // of a next subfield is unknown.
        if (length > end - data_at) {
            damage.push_back("message at offset " + std::to_string(header_at) + ": subfield " +
                             (*name != '\0' ? std::string(name) : std::to_string(id)) +
                             " runs past its header");
            item.add("data", h.substr(data_at, end - data_at));
            break;
        }
        item.add("data", h.substr(data_at, length));
        // Even an empty subfield moves on by its own header, so the loop comes to an end.
        offset = data_at + length;
    }
    return list;
}

// The text of a message from the .jdt file, as much of it as is there.
std::string message_text(const BaseFiles& files, uint32_t offset, uint32_t length, size_t header_at,
                         Damage& damage) {
    // The missing file was reported once when it was read, so it is not repeated for each message.
    if (!files.has_text)
        return "";
    // Added in 64 bits, because 32 would wrap: 0xFFFFFFF0 + 0x20 would give 0x10 and seem to fit.
    const uint64_t end = static_cast<uint64_t>(offset) + length;
    if (end > files.text.size()) {
        damage.push_back("message at offset " + std::to_string(header_at) +
                         ": its text runs past the end of the .jdt file");
    }
    // substr throws for a start beyond the end, but clips a length that is too long, so a partly
    // present text is still shown.
    if (offset >= files.text.size())
        return "";
    return files.text.substr(offset, length);
}

// `next` gets the offset after the message's subfields, `deleted` whether
// the message is marked deleted.
Report message_report(const BaseFiles& files, size_t header_at, size_t& next, bool& deleted,
                      Damage& damage) {
    using namespace jam::message;
    const std::string& h = files.header;
    // Filled with zeros like the base header, so a message header cut off by the end of the file
    // can be read field by field.
    std::string fixed = h.substr(header_at, jam::kMessageHeaderSize);
    fixed.resize(jam::kMessageHeaderSize, '\0');
    const uint32_t subfield_length = get_u32(at(fixed, kSubfieldLength));
    const size_t sub_from = header_at + jam::kMessageHeaderSize;
    size_t sub_end = sub_from + subfield_length;
    // If the header itself is cut, `sub_from` lies beyond the file and a plain subtraction would
    // wrap to a huge number. std::min makes the rest 0 instead.
    if (subfield_length > h.size() - std::min(h.size(), sub_from)) {
        damage.push_back("message at offset " + std::to_string(header_at) +
                         ": its subfields run past the end of the .jhr file");
        sub_end = h.size();
    }
    // Set from the clipped end, so that messages_report does not follow a false length out of the
    // file.
    next = sub_end;
    const uint32_t attributes = get_u32(at(fixed, kAttribute));
    deleted = (attributes & jam::kAttributeDeleted) != 0;
    Report r = Report::object();
    r.add_number("offset", static_cast<int64_t>(header_at));
    r.add_number("message_number", get_u32(at(fixed, kMessageNumber)));
    r.add_number("revision", get_u16(at(fixed, kRevision)));
    r.add("date_written", seconds_date_text(get_u32(at(fixed, kDateWritten))));
    r.add("date_received", seconds_date_text(get_u32(at(fixed, kDateReceived))));
    r.add("date_processed", seconds_date_text(get_u32(at(fixed, kDateProcessed))));
    r.add("attributes", hex_text(attributes, 8));
    r.add("attribute_names", jam_attribute_names(attributes));
    r.add_number("attribute2", get_u32(at(fixed, kAttribute2)));
    r.add_number("times_read", get_u32(at(fixed, kTimesRead)));
    r.add("msgid_crc", hex_text(get_u32(at(fixed, kMsgIdCrc)), 8));
    r.add("reply_crc", hex_text(get_u32(at(fixed, kReplyCrc)), 8));
    r.add_number("reply_to", get_u32(at(fixed, kReplyTo)));
    r.add_number("first_reply", get_u32(at(fixed, kFirstReply)));
    r.add_number("next_reply", get_u32(at(fixed, kNextReply)));
    r.add_number("cost", get_u32(at(fixed, kCost)));
    r.add("subfields", subfields_report(h, sub_from, sub_end, header_at, damage));
    const uint32_t text_offset = get_u32(at(fixed, kTextOffset));
    const uint32_t text_length = get_u32(at(fixed, kTextLength));
    r.add_number("text_offset", text_offset);
    r.add_number("text_length", text_length);
    add_message_text(r, message_text(files, text_offset, text_length, header_at, damage));
    return r;
}

// Fills `headers` and `active` for the later checks. Deleted messages are listed and their offsets
// kept, but they are not counted as active.
Report messages_report(const BaseFiles& files, std::set<size_t>& headers, size_t& active,
                       Damage& damage) {
    const std::string& h = files.header;
    Report list = Report::list();
    size_t offset = jam::kBaseHeaderSize;
    while (offset < h.size()) {
        if (!has_signature(h, offset)) {
            // Looks from the next byte on, so the walk always advances. With no signature at 1024
            // and one at 1300, the damage names both offsets and reading resumes at 1300.
            const size_t found = next_signature(h, offset + 1);
            damage.push_back("no message header at offset " + std::to_string(offset) +
                             (found == std::string::npos
                                  ? "; nothing after it is read"
                                  : "; reading goes on at offset " + std::to_string(found)));
            if (found == std::string::npos)
                break;
            offset = found;
            continue;
        }
        // The cut header is still shown below, with zeros for what is missing.
        if (h.size() - offset < jam::kMessageHeaderSize) {
            damage.push_back("the message header at offset " + std::to_string(offset) +
                             " is cut short");
        }
        headers.insert(offset);
        size_t next = offset;
        bool deleted = false;
        Report message = message_report(files, offset, next, deleted, damage);
        if (!deleted)
            ++active;
        list.push(std::move(message));
        // Moves on by a whole header at least, even where `next` was drawn back to the end of the
        // file.
        offset = std::max(next, offset + jam::kMessageHeaderSize);
    }
    return list;
}

Report index_report(const BaseFiles& files, const std::set<size_t>& headers, Damage& damage) {
    Report r = Report::object();
    const std::string& x = files.index;
    r.add_number("records", static_cast<int64_t>(x.size() / jam::kIndexRecordSize));
    if (x.size() % jam::kIndexRecordSize != 0)
        damage.push_back("the .jdx file ends in the middle of a record");
    size_t unused = 0;
    // The second test leaves out a partial record at the end, which was reported above.
    for (size_t i = 0; i + jam::kIndexRecordSize <= x.size(); i += jam::kIndexRecordSize) {
        const uint32_t header_at = get_u32(at(x, i + jam::index_record::kHeaderOffset));
        // A slot marked as having no message is counted, not treated as damage.
        if (header_at == jam::kNoHeader) {
            ++unused;
            continue;
        }
        // Needs the set filled by messages_report; a record for a deleted message passes, as its
        // offset is in there too. Records are numbered from 1 in the sentence.
        if (headers.count(header_at) == 0) {
            damage.push_back("index record " + std::to_string(i / jam::kIndexRecordSize + 1) +
                             " points to offset " + std::to_string(header_at) +
                             ", where no message header starts");
        }
    }
    r.add_number("unused_records", static_cast<int64_t>(unused));
    return r;
}

Report lastread_report(const std::string& l, Damage& damage) {
    using namespace jam::lastread_record;
    using jam::kLastreadRecordSize;
    Report list = Report::list();
    if (l.size() % kLastreadRecordSize != 0)
        damage.push_back("the .jlr file ends in the middle of a record");
    // Shows whole records only, in file order.
    for (size_t i = 0; i + kLastreadRecordSize <= l.size(); i += kLastreadRecordSize) {
        Report& item = list.push(Report::object());
        item.add("user_crc", hex_text(get_u32(at(l, i + kUserCrc)), 8));
        item.add_number("user_id", get_u32(at(l, i + kUserId)));
        item.add_number("last_read", get_u32(at(l, i + kLastRead)));
        item.add_number("high_read", get_u32(at(l, i + kHighRead)));
    }
    return list;
}

// Leaves `into` untouched on failure. `needed` decides whether the failure is damage; the result
// tells the caller either way.
bool read_part(platform::FileSystem& fs, const std::string& path, std::string& into, Damage& damage,
               bool needed) {
    ViewedFile file = read_viewed_file(fs, path);
    if (!file.bytes) {
        if (needed)
            damage.push_back(path + ": " + file.problem);
        return false;
    }
    into = std::move(*file.bytes);
    return true;
}

}  // namespace

// Any of the four files leads to the same base: "echo.jhr" and "echo.JDT" both give "echo". A path
// without such an extension is taken to be the base already.
std::string jam_base_name(const std::string& path) {
    for (const char* extension :
         {jam::kHeaderFile, jam::kTextFile, jam::kIndexFile, jam::kLastreadFile}) {
        const std::string_view ext(extension);
        // The path must be longer than the extension, so a file named just ".jhr" is not reduced
        // to an empty base.
        if (path.size() > ext.size() &&
            equal_ignoring_case(std::string_view(path).substr(path.size() - ext.size()), ext))
            return path.substr(0, path.size() - ext.size());
    }
    return path;
}

Report view_jam_base(platform::FileSystem& fs, const std::string& base, Damage& damage) {
    BaseFiles files;
    Report r = Report::object();
    r.add("kind", "JAM base");
    r.add("base", base);
    // The other files are only reached through the headers, so the report ends here with the kind
    // and the base name.
    if (!read_part(fs, base + jam::kHeaderFile, files.header, damage, true))
        return r;
    files.has_text = read_part(fs, base + jam::kTextFile, files.text, damage, true);
    files.has_index = read_part(fs, base + jam::kIndexFile, files.index, damage, true);
    // A base without last-read records is not damaged, so this file may be missing.
    files.has_lastread = read_part(fs, base + jam::kLastreadFile, files.lastread, damage, false);
    Report header = base_header_report(files.header, damage);
    std::set<size_t> headers;
    size_t active = 0;
    Report messages = messages_report(files, headers, active, damage);
    // Reads the count back from the report just built. The pointer leads into `header`, so the
    // comparison must be done before `header` is moved into `r`.
    const Report* claimed = header.field("active_messages");
    if (claimed != nullptr && static_cast<size_t>(claimed->value()) != active) {
        damage.push_back("the base header counts " + std::to_string(claimed->value()) +
                         " active messages, the .jhr file holds " + std::to_string(active));
    }
    r.add("base_header", std::move(header));
    // Counts deleted messages too, so it can be higher than the active count; taken before
    // `messages` is moved.
    r.add_number("message_count", static_cast<int64_t>(messages.items().size()));
    r.add("messages", std::move(messages));
    // A missing index was already reported, and checking an empty one would only add a section
    // with zero records.
    if (files.has_index)
        r.add("index", index_report(files, headers, damage));
    if (files.has_lastread)
        r.add("lastread", lastread_report(files.lastread, damage));
    return r;
}
