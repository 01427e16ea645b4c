/*
 * Frames messages on either side of a worker's pipes as a four-byte little-endian length followed
 * by the bytes, through the Send and Receive of WorkerProcess or WorkerChannel.
 */
#include "worker_process.h"

#include <cstring>

namespace {

// Messages are at most this long: a length beyond it is a broken stream.
constexpr uint32_t kLongestMessage = 1u << 30;

template <typename End>
bool SendTo(End& end, const std::string& message) {
    unsigned char length[4];
    const uint32_t size = uint32_t(message.size());
    // A 300-byte message starts with the bytes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) length[i] = (size >> (8 * i)) & 0xFF;
    // The size check comes first, so an oversized message sends nothing at all.
    return message.size() < kLongestMessage && end.Send(length, 4) && end.Send(message.data(), message.size());
}

template <typename End>
bool ReceiveFrom(End& end, std::string& message) {
    unsigned char length[4];
    if (!end.Receive(length, 4)) return false;
    const uint32_t size = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16 |
                          uint32_t(length[3]) << 24;
    // A length of 1 GiB or more is taken as a broken stream before any memory is resized for it.
    if (size >= kLongestMessage) return false;
    message.resize(size);
    return end.Receive(message.data(), size);
}

}  // namespace

bool SendMessage(WorkerProcess& worker, const std::string& message) { return SendTo(worker, message); }
bool ReceiveMessage(WorkerProcess& worker, std::string& message) { return ReceiveFrom(worker, message); }
bool SendMessage(WorkerChannel& channel, const std::string& message) { return SendTo(channel, message); }
bool ReceiveMessage(WorkerChannel& channel, std::string& message) { return ReceiveFrom(channel, message); }
