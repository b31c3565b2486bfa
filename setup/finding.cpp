/*
 * Collects what the checks report, in the order it is reported, and turns a place and a finding
 * into text. The caller builds the place beforehand, so format_finding only puts the severity and
 * the text behind it.
 */
#include "setup/finding.h"

#include <algorithm>
#include <utility>

std::string place(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

std::string format_finding(const Finding& finding) {
    return finding.where + (finding.severity == Severity::error ? ": error: " : ": warning: ") +
           finding.text;
}

void Findings::error(std::string where, std::string text) {
    all_.push_back({Severity::error, std::move(where), std::move(text)});
}

void Findings::warning(std::string where, std::string text) {
    all_.push_back({Severity::warning, std::move(where), std::move(text)});
}

size_t Findings::count(Severity severity) const {
    return static_cast<size_t>(std::count_if(
        all_.begin(), all_.end(), [severity](const Finding& f) { return f.severity == severity; }));
}
