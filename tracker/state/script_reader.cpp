#include "tracker/state/script_reader.h"

ScriptReader::ScriptReader(std::string text) {
    text_.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text_ += text[i];
    }
}

bool ScriptReader::next_line(std::string& line) {
    line.clear();
    if (position_ >= text_.size())
        return false;
    while (position_ < text_.size() && line.size() < kScriptReadLimit) {
        const char c = text_[position_++];
        line += c;
        if (c == '\n')
            break;
    }
    // Lines are texts: a NUL byte ends one early.
    const size_t nul = line.find('\0');
    if (nul != std::string::npos)
        line.resize(nul);
    return true;
}

void strip_line_end(std::string& line, size_t keep) {
    while (line.size() > keep) {
        const char c = line.back();
        if (c != '\r' && c != '\n' && c != ' ')
            break;
        line.pop_back();
    }
}
