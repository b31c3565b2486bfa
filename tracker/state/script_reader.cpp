#include "tracker/state/script_reader.h"

#include <algorithm>
#include <utility>

#include "common/ascii.h"

// The lines are read as the main loop reads them, so that a label is
// exactly what a search from the top would have met.
ScriptText::ScriptText(std::string from_file)
    : source(std::move(from_file)), text(fold_line_ends(source)) {
    std::string line;
    size_t position = 0;
    while (next_script_line(text, position, line)) {
        if (line.empty() || line[0] != ':')
            continue;
        strip_line_end(line, 1);
        std::string name = line.substr(1);
        folded_labels.try_emplace(ascii_upper(name), position);
        labels.try_emplace(std::move(name), position);
    }
}

namespace {

// Every script run starts with a reader of no text before it takes its
// script's: one empty text serves them all.
const std::shared_ptr<const ScriptText>& empty_text() {
    static const auto text = std::make_shared<const ScriptText>(std::string());
    return text;
}

}  // namespace

ScriptReader::ScriptReader() : script_(empty_text()) {}

ScriptReader::ScriptReader(std::string text)
    : ScriptReader(std::make_shared<const ScriptText>(std::move(text))) {}

ScriptReader::ScriptReader(std::shared_ptr<const ScriptText> text) : script_(std::move(text)) {}

void ScriptReader::reload(std::shared_ptr<const ScriptText> text) {
    if (text == script_ || text->source == script_->source)
        return;
    script_ = std::move(text);
    position_ = 0;
}

void ScriptReader::reload(std::string text) {
    if (text != script_->source)
        reload(std::make_shared<const ScriptText>(std::move(text)));
}

bool ScriptReader::jump_to(const std::string& label, bool case_insensitive) {
    const auto& index = case_insensitive ? script_->folded_labels : script_->labels;
    const auto found = index.find(case_insensitive ? ascii_upper(label) : label);
    if (found == index.end())
        return false;
    position_ = found->second;
    return true;
}

size_t ScriptReader::line_number_at(size_t position) const {
    const std::string& text = script_->text;
    const size_t end = std::min(position, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

bool ScriptReader::next_line(std::string& line) {
    return next_script_line(script_->text, position_, line);
}
