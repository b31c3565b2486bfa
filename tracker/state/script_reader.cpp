#include "tracker/state/script_reader.h"

#include <utility>

#include "common/ascii.h"

ScriptReader::ScriptReader(std::string text)
    : source_(std::move(text)), text_(fold_line_ends(source_)) {
    index_labels();
}

void ScriptReader::reload(std::string text) {
    if (text != source_)
        *this = ScriptReader(std::move(text));
}

// The lines are read as the main loop reads them, so that a label is
// exactly what a search from the top would have met.
void ScriptReader::index_labels() {
    std::string line;
    position_ = 0;
    while (next_line(line)) {
        if (line.empty() || line[0] != ':')
            continue;
        strip_line_end(line, 1);
        std::string name = line.substr(1);
        folded_labels_.try_emplace(ascii_upper(name), position_);
        labels_.try_emplace(std::move(name), position_);
    }
    position_ = 0;
}

bool ScriptReader::jump_to(const std::string& label, bool case_insensitive) {
    const auto& index = case_insensitive ? folded_labels_ : labels_;
    const auto found = index.find(case_insensitive ? ascii_upper(label) : label);
    if (found == index.end())
        return false;
    position_ = found->second;
    return true;
}

bool ScriptReader::next_line(std::string& line) {
    return next_script_line(text_, position_, line);
}
