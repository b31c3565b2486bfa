// The answer of a call that touches the disk and gives back a value (an
// open file, a file's details, bytes read): the value, or the Status that
// says why there is none. It reads like std::optional, so that a caller
// that only needs the value keeps the shape it had, and one that reports
// the failure takes status() from it.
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

template <typename T>
struct is_unique_pointer : std::false_type {};
template <typename U, typename D>
struct is_unique_pointer<std::unique_ptr<U, D>> : std::true_type {};

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    template <typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Status> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Result> &&
                 std::is_constructible_v<T, U &&>)
    Result(U&& value) : value_(T(std::forward<U>(value))) {}
    // A failure; a status that went well still makes one (EIO), as a
    // result without a value never reads as success.
    Result(Status failure) : status_(failure.ok() ? Status::failure(0) : failure) {}

    bool ok() const {
        if constexpr (is_unique_pointer<T>::value)
            return value_ && *value_;
        else
            return value_.has_value();
    }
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

    // For an open file the value is itself a pointer: the arrow and the
    // star reach the file, as they did when the call answered the pointer.
    auto operator->() {
        if constexpr (is_unique_pointer<T>::value)
            return value_->get();
        else
            return &*value_;
    }
    auto operator->() const {
        if constexpr (is_unique_pointer<T>::value)
            return value_->get();
        else
            return &*value_;
    }
    decltype(auto) operator*() & {
        if constexpr (is_unique_pointer<T>::value)
            return **value_;
        else
            return *value_;
    }
    decltype(auto) operator*() const& {
        if constexpr (is_unique_pointer<T>::value)
            return **value_;
        else
            return *value_;
    }
    T&& operator*() &&
        requires(!is_unique_pointer<T>::value)
    {
        return std::move(*value_);
    }
    auto get() const
        requires(is_unique_pointer<T>::value)
    {
        return value_ ? value_->get() : nullptr;
    }
    // Closes an open file by dropping it.
    void reset()
        requires(is_unique_pointer<T>::value)
    {
        value_.reset();
        status_ = Status::failure(EBADF);
    }

    // Hands the value on where only it is wanted; a failure becomes
    // nothing.
    operator std::optional<T>() const&
        requires(!is_unique_pointer<T>::value)
    {
        return value_;
    }
    operator std::optional<T>() &&
        requires(!is_unique_pointer<T>::value)
    {
        return std::move(value_);
    }
    operator T() &&
        requires(is_unique_pointer<T>::value)
    {
        return value_ ? std::move(*value_) : T();
    }

    // As std::optional compares: a failure equals nothing, a value its
    // equal.
    friend bool operator==(const Result& result, std::nullopt_t) { return !result.ok(); }
    friend bool operator==(const Result& result, std::nullptr_t)
        requires(is_unique_pointer<T>::value)
    {
        return !result.ok() || *result.value_ == nullptr;
    }
    friend bool operator==(const Result& result, const std::optional<T>& other) {
        return result.value_ == other;
    }
    template <typename U>
        requires(!std::is_same_v<U, std::nullopt_t> && !std::is_same_v<U, std::nullptr_t> &&
                 !std::is_same_v<U, Result> && !std::is_same_v<U, std::optional<T>> &&
                 std::equality_comparable_with<T, U>)
    friend bool operator==(const Result& result, const U& other) {
        return result.ok() && *result.value_ == other;
    }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace platform

#endif
