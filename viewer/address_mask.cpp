/*
 * Parses a list of address words once, in the constructor, so that matches() has nothing left to
 * do but compare numbers. A list that is empty or all blanks yields no words and matches nothing.
 */
#include "viewer/address_mask.h"

#include "common/address.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The parts before the first "*", and how many there are. "2:5020/*" gives
// 2 parts; the separators say which part the "*" stands in.
int parts_before_star(std::string_view word) {
    // The separators are looked for from the last part to the first, because "2:5020/100." holds
    // all three: the "." must win and give 3. Without a star all 4 parts count.
    const size_t star = word.find('*');
    if (star == std::string_view::npos)
        return 4;
    const std::string_view head = word.substr(0, star);
    if (head.find('.') != std::string_view::npos)
        return 3;
    if (head.find('/') != std::string_view::npos)
        return 2;
    if (head.find(':') != std::string_view::npos)
        return 1;
    return 0;
}

}  // namespace

AddressMask::AddressMask(std::string_view words) {
    size_t at = 0;
    while (at < words.size()) {
        while (at < words.size() && is_blank(words[at]))
            ++at;
        size_t end = at;
        while (end < words.size() && !is_blank(words[end]))
            ++end;
        if (end > at) {
            const std::string_view word = words.substr(at, end - at);
            Word w;
            w.given = parts_before_star(word);
            w.address = parse_address(word.substr(0, std::min(word.find('*'), word.size())));
            words_.push_back(w);
        }
        at = end;
    }
}

bool AddressMask::matches(const NetAddress& a) const {
    for (const Word& w : words_) {
        const uint16_t mine[] = {w.address.zone, w.address.net, w.address.node, w.address.point};
        const uint16_t theirs[] = {a.zone, a.net, a.node, a.point};
        bool equal = true;
        // With `given` 0 the loop does not run and `equal` stays true.
        for (int i = 0; i < w.given && equal; ++i)
            equal = mine[i] == theirs[i];
        if (equal)
            return true;
    }
    return false;
}
