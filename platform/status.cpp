/*
 * Builds failures from error numbers; 0 becomes EIO, since ok() reads an error of 0 as success.
 */
#include "platform/status.h"

#include <cerrno>
#include <cstring>

namespace platform {

Status Status::failure(int error) {
    return Status(error != 0 ? error : EIO);
}

Status Status::from_errno() {
    return failure(errno);
}

std::string Status::text() const {
    return ok() ? std::string() : std::strerror(error_);
}

}  // namespace platform
