// What became of one call that touches the disk: nothing (it went well) or
// the system's error number. Returned by every call of the file system, so
// that the reason a step failed travels up with its answer to the one line
// that reports it, instead of being asked of the file system afterwards.
#ifndef VORELIN_PLATFORM_STATUS_H
#define VORELIN_PLATFORM_STATUS_H

#include <string>

namespace platform {

class Status {
public:
    // It went well.
    Status() = default;
    // A failure with the system's error number; 0 (a system that could not
    // say why) becomes EIO, so that a failure never reads as success.
    static Status failure(int error);
    // A failure with the errno of the system call that has just failed.
    static Status from_errno();

    bool ok() const { return error_ == 0; }
    explicit operator bool() const { return ok(); }
    // The error number; 0 when it went well.
    int error() const { return error_; }
    // The system's words for the error ("No space left on device"); empty
    // when it went well.
    std::string text() const;

    friend bool operator==(const Status&, const Status&) = default;

private:
    explicit Status(int error) : error_(error) {}
    int error_ = 0;
};

}  // namespace platform

#endif
