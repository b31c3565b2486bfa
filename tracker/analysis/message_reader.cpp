/*
 * Opens one message file, scans its body line by line and derives the addresses from the header
 * and what the scan gathered. Lines that start with the control mark go to the control-line
 * reader; the others clear the no-text flag and may raise the UUE count. Address derivation comes
 * last because it works on the analysis that the scan fills. An entry that cannot be opened, or
 * whose size rules it out, ends the work before the scan.
 */
#include "tracker/analysis/message_reader.h"

#include <limits>
#include <string>

#include "platform/file_status.h"
#include "tracker/analysis/address_derivation.h"
#include "tracker/analysis/body_scanner.h"
#include "tracker/analysis/control_lines.h"
#include "tracker/analysis/message_file_kind.h"
#include "tracker/analysis/uue_line.h"

namespace {

void count_uue_line(MessageAnalysis& analysis) {
    // Saturates: a huge UUE message must not wrap round to look clean.
    if (analysis.uue_count < std::numeric_limits<uint16_t>::max())
        ++analysis.uue_count;
}

// A text line clears the no-text flag and may be a UUE line.
void analyse_line(Log& log, const Config& config, SeenMsgids& seen, MessageAnalysis& analysis,
                  std::string_view line) {
    // Reads the first byte unchecked, so the scanner must hand over non-empty lines.
    if (line[0] == kControlLineMark) {
        read_control_line(log, config, seen, analysis, line);
        return;
    }
    analysis.no_text = false;
    if (looks_uue_encoded(line))
        count_uue_line(analysis);
}

// Hands every line of the body to the analysis.
// Piece by piece: a body of any size is scanned in little memory.
void scan_body(Log& log, const Config& config, SeenMsgids& seen, MessageAnalysis& analysis,
               std::optional<MessageBytes> body) {
    BodyScanner scanner(
        [&](std::string_view line) { analyse_line(log, config, seen, analysis, line); });
    while (body) {
        const std::optional<std::string_view> piece = body->next();
        // No piece and an empty piece both end the loop; what was fed before still counts.
        if (!piece || piece->empty())
            break;
        scanner.feed(*piece);
    }
    // Needed for a last line that no CR ends.
    scanner.finish();
}

void log_not_a_message(Log& log, const std::string& why) {
    log.write('!', "Not a stored message (" + why + "): left alone");
}

}  // namespace

bool analyse_message(platform::FileSystem& fs, Log& log, const Config& config,
                     const std::string& path, SeenMsgids& seen, MessageState& message) {
    message = MessageState{};
    if (const platform::Status opened = message.file.open(fs, path); !opened) {
        const platform::FileStatus status = platform::file_failure(opened, "open", path);
        if (const std::optional<std::string> why = why_not_a_stored_message(fs, path))
            log_not_a_message(log, *why);
        else
            log.write('!', "Can't open this message: " + status.reason());
        return false;
    }
    // An unknown size rules nothing out: the entry is then analysed as a message.
    const std::optional<uint64_t> size = message.file.size();
    if (const std::optional<std::string> why =
            size ? why_not_a_stored_message(*size) : std::nullopt) {
        // Closed here so that a false result leaves no open file behind.
        message.file.close();
        log_not_a_message(log, *why);
        return false;
    }
    if (!message.file.readable())
        log.write('!', kUnreadableMessage);
    scan_body(log, config, seen, message.analysis, message.file.body_bytes_as_read());
    derive_addresses(log, config.index, message.file.header(), config.record.main_address,
                     message.analysis);
    return true;
}

void close_message(MessageState& message) {
    message.file.close();
}
