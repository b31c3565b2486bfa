// What the check found: an error (a run would fail or do the wrong thing)
// or a warning (a run goes on, but likely not as meant), with the place it
// was found, shown as "file:line: error: text".
#ifndef VORELIN_SETUP_FINDING_H
#define VORELIN_SETUP_FINDING_H

#include <cstddef>
#include <string>
#include <vector>

enum class Severity { warning, error };

struct Finding {
    Severity severity;
    std::string where;  // "file:line", or "file" for the file as a whole
    std::string text;
};

// "file:12", or "file" for line 0.
std::string place(const std::string& file, int line);

// "file:12: error: text".
std::string format_finding(const Finding& finding);

class Findings {
public:
    void error(std::string where, std::string text);
    void warning(std::string where, std::string text);

    const std::vector<Finding>& all() const { return all_; }
    size_t count(Severity severity) const;

private:
    std::vector<Finding> all_;
};

#endif
