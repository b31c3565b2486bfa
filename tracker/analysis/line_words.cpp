#include "tracker/analysis/line_words.h"

std::string LineWords::next() {
    std::string word = cursor_.next_word();
    if (word.size() > kMaxTextLength)
        word.resize(kMaxTextLength);
    return word;
}
