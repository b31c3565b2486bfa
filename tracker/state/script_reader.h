// A script file read the way the language defines its lines: each line up to
// 254 characters or its line feed (a longer line goes on as the next line),
// a CR LF pair reading as a line end, and rewound from the start by jumps.
// The file is read when its script run begins and again by every jump, so
// lines added to it meanwhile are found by a jump.
#ifndef VORELIN_TRACKER_STATE_SCRIPT_READER_H
#define VORELIN_TRACKER_STATE_SCRIPT_READER_H

#include <cstddef>
#include <string>

inline constexpr size_t kScriptReadLimit = 254;

class ScriptReader {
public:
    ScriptReader() = default;
    explicit ScriptReader(std::string text);

    // The next raw line (its line feed kept, if it had one); false at the end.
    bool next_line(std::string& line);
    void rewind() { position_ = 0; }

private:
    std::string text_;  // CR LF pairs already turned into line feeds
    size_t position_ = 0;
};

// Removes trailing carriage returns, line feeds and blanks (not tabs);
// `keep` leading characters are never removed.
void strip_line_end(std::string& line, size_t keep = 0);

#endif
