// A small checker of JSON syntax (RFC 8259) for tests of programs that
// write JSON: true only for one whole, well-formed value. Strings must be
// plain ASCII with escapes, which is all the suite writes.
#ifndef VORELIN_TESTS_SUPPORT_JSON_SYNTAX_H
#define VORELIN_TESTS_SUPPORT_JSON_SYNTAX_H

#include <cstddef>
#include <string_view>

namespace testsupport {

// Walks the text once from left to right by recursive descent: value() picks a rule from the first
// character, and object() and array() call value() again for what they hold. The rules share the
// cursor at_, which only moves forward and does not pass the end of the text. A rule that fails
// leaves the cursor where it stopped, because its false result goes straight up to whole_value().
// The cursor is not reset, so one object checks its text once; is_json() makes a new one per call.
class JsonSyntax {
public:
    explicit JsonSyntax(std::string_view text) : t_(text) {}

    bool whole_value() {
        skip_blanks();
        if (!value())
            return false;
        skip_blanks();
        // Leftover text makes the whole invalid: for 01, number() stops after the 0, so the cursor
        // is at 1 of 2 here.
        return at_ == t_.size();
    }

private:
    bool value() {
        skip_blanks();
        if (at_ >= t_.size())
            return false;
        switch (t_[at_]) {
            case '{':
                return object();
            case '[':
                return array();
            case '"':
                return string();
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                // Anything else lands here, and number() refuses it unless it is a minus or a
                // digit. This also turns down the ] after the comma in [1,].
                return number();
        }
    }

    bool object() {
        ++at_;
        skip_blanks();
        if (take('}'))
            return true;
        // A comma leads back to the key check, so {"a":1,} fails: the next character is } and not
        // a quote.
        do {
            skip_blanks();
            if (at_ >= t_.size() || t_[at_] != '"' || !string())
                return false;
            skip_blanks();
            if (!take(':') || !value())
                return false;
            skip_blanks();
        } while (take(','));
        return take('}');
    }

    bool array() {
        ++at_;
        skip_blanks();
        if (take(']'))
            return true;
        do {
            if (!value())
                return false;
            skip_blanks();
        } while (take(','));
        return take(']');
    }

    bool string() {
        ++at_;
        while (at_ < t_.size()) {
            // The cast keeps bytes from 0x80 up positive where char is signed, so the range test
            // below sees their real value.
            const auto c = static_cast<unsigned char>(t_[at_++]);
            if (c == '"')
                return true;
            if (c < 0x20 || c >= 0x80)
                return false;
            if (c != '\\')
                continue;
            if (at_ >= t_.size())
                return false;
            const char e = t_[at_++];
            if (e == 'u') {
                for (int i = 0; i < 4; ++i) {
                    if (at_ >= t_.size() || !is_hex(t_[at_++]))
                        return false;
                }
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }

    bool number() {
        take('-');
        if (at_ >= t_.size() || !is_digit(t_[at_]))
            return false;
        if (t_[at_] == '0') {
            ++at_;
        } else {
            while (at_ < t_.size() && is_digit(t_[at_]))
                ++at_;
        }
        if (take('.')) {
            if (at_ >= t_.size() || !is_digit(t_[at_]))
                return false;
            while (at_ < t_.size() && is_digit(t_[at_]))
                ++at_;
        }
        if (at_ < t_.size() && (t_[at_] == 'e' || t_[at_] == 'E')) {
            ++at_;
            // At most one sign is taken: in 1e+-5 the minus is left for the digit test, which
            // fails.
            if (!take('+'))
                take('-');
            if (at_ >= t_.size() || !is_digit(t_[at_]))
                return false;
            while (at_ < t_.size() && is_digit(t_[at_]))
                ++at_;
        }
        return true;
    }

    bool word(std::string_view w) {
        // substr() stops at the end of the text, so a cut-off "tr" just compares unequal to
        // "true".
        if (t_.substr(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }

    bool take(char c) {
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void skip_blanks() {
        while (at_ < t_.size() &&
               (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
            ++at_;
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_hex(char c) {
        return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    std::string_view t_;
    size_t at_ = 0;
};

inline bool is_json(std::string_view text) {
    return JsonSyntax(text).whole_value();
}

}  // namespace testsupport

#endif
