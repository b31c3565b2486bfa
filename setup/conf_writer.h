// The text form of a ConfigSet: what `vorelincfg --dump` prints, and what
// reads back into the same set (the caller checks that it does).
#ifndef VORELIN_SETUP_CONF_WRITER_H
#define VORELIN_SETUP_CONF_WRITER_H

#include <string>

#include "formats/config_set.h"

std::string format_conf(const ConfigSet& set);

// The Aka line's value: the address, and the zone:net it serves when that is
// not the address's own.
std::string format_aka(const AkaEntry& aka);

std::string format_domain(const DomainEntry& domain);

#endif
