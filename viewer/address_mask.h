// The addresses a journal search asks for: blank-separated words, any of
// which may match, each read as the scripts' address lists read theirs
// (parts not given are 0; the point counts). A part written "*" matches
// any value there and in every part after it: "2:5020/*" is the whole
// net, "2:*" the zone, "*" every address.
#ifndef VORELIN_VIEWER_ADDRESS_MASK_H
#define VORELIN_VIEWER_ADDRESS_MASK_H

#include <string>
#include <string_view>
#include <vector>

#include "formats/net_address.h"

class AddressMask {
public:
    explicit AddressMask(std::string_view words);
    bool matches(const NetAddress& address) const;
    bool empty() const { return words_.empty(); }

private:
    struct Word {
        NetAddress address;
        int given = 4;  // parts compared: zone, net, node, point
    };
    std::vector<Word> words_;
};

#endif
