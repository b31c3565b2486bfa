#include "tracker/script/script_words.h"

#include "stringlib/quarvel.h"

std::vector<std::string> blank_separated_words(const std::string& text) {
    std::vector<std::string> words;
    std::vector<char> field(text.size() + 1);
    uint32_t position = 0;
    for (;;) {
        position = substr(text.c_str(), field.data(), position, ' ');
        if (field[0] == '\0')
            return words;
        words.emplace_back(field.data());
    }
}
