// A script file read the way the language defines its lines: each line up to
// 254 characters or its line feed (a longer line goes on as the next line),
// a CR LF pair reading as a line end, and rewound from the start by jumps.
// The file is read when its script run begins and again by every jump, so
// lines added to it meanwhile are found by a jump. The labels are indexed
// when the text is taken, so a jump finds its label at once.
#ifndef VORELIN_TRACKER_STATE_SCRIPT_READER_H
#define VORELIN_TRACKER_STATE_SCRIPT_READER_H

#include <cstddef>
#include <string>
#include <unordered_map>

#include "common/script_line.h"

class ScriptReader {
public:
    ScriptReader() = default;
    explicit ScriptReader(std::string text);

    // Takes the file's text as read again; the same text keeps the reading
    // position and the index.
    void reload(std::string text);

    // The next raw line (its line feed kept, if it had one); false at the end.
    bool next_line(std::string& line);
    void rewind() { position_ = 0; }

    // Moves to the line after the first label of that name; false, moving
    // nothing, when there is none.
    bool jump_to(const std::string& label, bool case_insensitive);

private:
    void index_labels();

    std::string source_;  // as read from the file
    std::string text_;    // CR LF pairs already turned into line feeds
    size_t position_ = 0;
    // Where reading goes on after each label: by its name as written, and
    // by its name in capitals; the first label of a name wins.
    std::unordered_map<std::string, size_t> labels_;
    std::unordered_map<std::string, size_t> folded_labels_;
};

#endif
