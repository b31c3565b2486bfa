// Splits the body of a stored message into the lines that the analysis
// looks at. A line ends with CR; LF is dropped wherever it stands; empty
// lines are not lines; a line that reaches 4096 characters is complete
// there. The body ends at the first NUL or at the end of the file; the text
// between the last line end and that point is the last line, so a final Via
// or MSGID line without its CR counts.
#ifndef VORELIN_TRACKER_ANALYSIS_BODY_SCANNER_H
#define VORELIN_TRACKER_ANALYSIS_BODY_SCANNER_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

inline constexpr size_t kMaxLineLength = 4096;

class BodyScanner {
public:
    // The line is valid during the call only.
    using LineHandler = std::function<void(std::string_view line)>;

    explicit BodyScanner(LineHandler handle_line);

    // Walks the next piece of the body, handing every complete line over.
    // Returns how many bytes were taken: all of them, or those up to and
    // including the NUL that ends the body.
    size_t feed(std::string_view bytes);

    // The end of the file: an unfinished line is the last line.
    void finish();

    // A NUL was met: nothing after it belongs to the body.
    bool body_over() const { return body_over_; }

private:
    // Hands over the lines of body bytes that hold no NUL.
    void take_body_text(std::string_view text);
    bool whole_line_at(std::string_view text, size_t at, size_t cr, size_t next_lf) const;
    // Adds a run of text bytes to the open line, completing every line that
    // fills the buffer on the way.
    void append_text(std::string_view text);
    void complete_line();

    LineHandler handle_line_;
    std::string line_;
    bool body_over_ = false;
};

#endif
