/*
 * Scans the AKAs in their configured order and returns a reference into `config`, which must
 * therefore outlive the result.
 */
#include "tracker/analysis/own_address.h"

#include "common/address.h"

const std::string& own_address_for(const Config& config, const NetAddress& destination) {
    for (const AkaEntry& aka : config.akas) {
        if (decimal_value(aka.zone_text) == destination.zone &&
            decimal_value(aka.net_text) == destination.net) {
            return aka.address_text;
        }
    }
    return config.record.main_address;
}
