// The blank-separated words of a text, taken as the script language takes
// its fields: runs of blanks count as one separator, tabs are part of a word.
#ifndef VORELIN_TRACKER_SCRIPT_SCRIPT_WORDS_H
#define VORELIN_TRACKER_SCRIPT_SCRIPT_WORDS_H

#include <string>
#include <vector>

std::vector<std::string> blank_separated_words(const std::string& text);

#endif
