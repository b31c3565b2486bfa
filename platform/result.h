// The answer of a call that touches the disk and gives back a value (an
// open file, a file's details, bytes read): the value, or the Status that
// says why there is none. It reads like std::optional (an open file like
// the pointer to it), so that a caller that only needs the value keeps the
// shape it had, and one that reports the failure takes status() from it.
#ifndef VORELIN_PLATFORM_RESULT_H
#define VORELIN_PLATFORM_RESULT_H

#include <cerrno>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/status.h"

namespace platform {

namespace result_detail {

// A failure always carries a reason: a status that went well still makes
// one (EIO), as a result without a value never reads as success.
inline Status failed(const Status& status) {
    return status.ok() ? Status::failure(EIO) : status;
}

// Asked only once the other conditions hold, so that a result is never
// asked whether it compares with itself.
template <typename T, typename U>
struct ComparableWith : std::bool_constant<std::equality_comparable_with<T, U>> {};

}  // namespace result_detail

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    template <typename U,
              typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<U>, Status> &&
                                          !std::is_same_v<std::remove_cvref_t<U>, Result> &&
                                          std::is_constructible_v<T, U&&>>>
    Result(U&& value) : value_(T(std::forward<U>(value))) {}
    Result(Status failure) : status_(result_detail::failed(failure)) {}

    bool ok() const { return value_.has_value(); }
    bool has_value() const { return ok(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    template <typename U>
    T value_or(U&& fallback) const& {
        return value_ ? *value_ : T(std::forward<U>(fallback));
    }

    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }

    // Hands the value on where only it is wanted; a failure becomes
    // nothing.
    operator std::optional<T>() const& { return value_; }
    operator std::optional<T>() && { return std::move(value_); }

    // As std::optional compares: a failure equals nothing, a value its
    // equal.
    friend bool operator==(const Result& result, std::nullopt_t) { return !result.ok(); }
    friend bool operator==(const Result& result, const std::optional<T>& other) {
        return result.value_ == other;
    }
    template <
        typename U,
        typename = std::enable_if_t<std::conjunction_v<
            std::negation<std::is_same<U, std::nullopt_t>>, std::negation<std::is_same<U, Result>>,
            std::negation<std::is_same<U, std::optional<T>>>, result_detail::ComparableWith<T, U>>>>
    friend bool operator==(const Result& result, const U& other) {
        return result.ok() && *result.value_ == other;
    }

private:
    std::optional<T> value_;
    Status status_;
};

// An open file: the arrow and the star reach the file, as they did when
// the call answered the pointer.
template <typename F, typename D>
class Result<std::unique_ptr<F, D>> {
public:
    using Pointer = std::unique_ptr<F, D>;

    template <typename U, typename E,
              typename = std::enable_if_t<std::is_convertible_v<std::unique_ptr<U, E>&&, Pointer>>>
    Result(std::unique_ptr<U, E> file)
        : file_(std::move(file)), status_(file_ ? Status() : Status::failure(EIO)) {}
    Result(Status failure) : status_(result_detail::failed(failure)) {}

    bool ok() const { return file_ != nullptr; }
    explicit operator bool() const { return ok(); }
    // Ok while the file is open; EBADF once it was dropped by reset().
    const Status& status() const { return status_; }

    F* get() const { return file_.get(); }
    F* operator->() const { return file_.get(); }
    F& operator*() const { return *file_; }
    Pointer&& value() && { return std::move(file_); }
    // Closes the file by dropping it.
    void reset() {
        file_.reset();
        status_ = Status::failure(EBADF);
    }

    // Hands the file on where only it is wanted; a failure becomes null.
    operator Pointer() && { return std::move(file_); }

    friend bool operator==(const Result& result, std::nullptr_t) { return !result.ok(); }

private:
    Pointer file_;
    Status status_;
};

}  // namespace platform

#endif
