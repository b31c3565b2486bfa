// What the compose floor keeps from one message to the next within a run.
// The roof owns it and hands it to the commands that write new messages
// and JAM postings when their families register.
#ifndef VORELIN_TRACKER_COMPOSE_COMPOSE_MEMORY_H
#define VORELIN_TRACKER_COMPOSE_COMPOSE_MEMORY_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct ComposeMemory {
    // The highest message number known in each directory a new message went
    // to, by the directory text as given: the folder is searched once per
    // run, and again only when another writer took a number meanwhile.
    std::unordered_map<std::string, uint16_t> highest_message_numbers;
    // Numbers the temporary files that new messages are composed in.
    unsigned temporary_names = 0;
    // JAM bases whose active count was checked against their index in
    // this run.
    std::unordered_set<std::string> recounted_jam_bases;
};

#endif
