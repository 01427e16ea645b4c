#pragma once
// Decodes a fuzz input into the values a target needs. Every read succeeds:
// an exhausted input reads as zeros and empty texts, so each byte string is a
// valid program for the target and the fuzzer can cut or splice freely.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }

    std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }

    template <class T>
    T Raw() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A number in [0, count), count > 0.
    size_t Pick(size_t count) { return Raw<std::uint16_t>() % count; }

    // A length byte, then that many bytes (fewer when the input ends).
    std::string Text() {
        const size_t length = Byte();
        const size_t take = length < size_ - pos_ ? length : size_ - pos_;
        std::string text(reinterpret_cast<const char*>(data_ + pos_), take);
        pos_ += take;
        return text;
    }

    // Everything not read yet.
    std::string Rest() {
        std::string text(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};
