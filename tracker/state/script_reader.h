// A script file read the way the language defines its lines: each line up to
// 254 characters or its line feed (a longer line goes on as the next line),
// a CR LF pair reading as a line end, and rewound from the start by jumps.
// The text is taken when its script run begins and again by every jump, so
// lines added to the file meanwhile are found by a jump. The labels are
// indexed once per text, so a jump finds its label at once; readers of the
// same text share it.
#ifndef VORELIN_TRACKER_STATE_SCRIPT_READER_H
#define VORELIN_TRACKER_STATE_SCRIPT_READER_H

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/script_line.h"

// A script's text as read from its file, ready for reading: CR LF pairs
// turned into line feeds, and where reading goes on after each label, by
// its name as written and by its name in capitals (the first label of a
// name wins).
struct ScriptText {
    explicit ScriptText(std::string source);

    std::string source;  // as read from the file
    std::string text;
    std::unordered_map<std::string, size_t> labels;
    std::unordered_map<std::string, size_t> folded_labels;
};

class ScriptReader {
public:
    ScriptReader();
    explicit ScriptReader(std::string text);
    explicit ScriptReader(std::shared_ptr<const ScriptText> text);

    // Takes the file's text as read again; the same text keeps the reading
    // position.
    void reload(std::shared_ptr<const ScriptText> text);
    void reload(std::string text);

    // The next raw line (its line feed kept, if it had one); false at the end.
    bool next_line(std::string& line);
    void rewind() { position_ = 0; }

    // Where the next line begins, and the line of the file (from 1) that a
    // position lies on: a trace shows them.
    size_t position() const { return position_; }
    size_t line_number_at(size_t position) const;

    // Moves to the line after the first label of that name; false, moving
    // nothing, when there is none.
    bool jump_to(const std::string& label, bool case_insensitive);

private:
    std::shared_ptr<const ScriptText> script_;
    size_t position_ = 0;
};

#endif
