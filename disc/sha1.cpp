/*
 * Computes the SHA-1 digest of a byte string. Whole 64-byte blocks are compressed straight from
 * the input. The remainder is copied into a padded tail of one or two blocks. Five words of state
 * carry from block to block, and the digest is those words written most significant byte first.
 */
#include "disc/sha1.h"

namespace {

constexpr uint32_t Rotate(uint32_t value, int bits) {
    // Called only with 1, 5 and 30; a count of 0 or 32 would shift by 32.
    return (value << bits) | (value >> (32 - bits));
}

void Compress(std::array<uint32_t, 5>& state, const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        // Reads each 32-bit word most significant byte first.
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i) {
        // Expands the 16 words to 80, with each new word mixed from four earlier ones.
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f = 0, k = 0;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        // The four groups of 20 rounds differ only in f and k; the five words then shift along by
        // one.
        const uint32_t next = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = next;
    }
    // Adding the result to the incoming state chains this block to the previous ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace

Sha1Digest Sha1(std::string_view bytes) {
    std::array<uint32_t, 5> state = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                     0xC3D2E1F0u};
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t whole = bytes.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64) {
        Compress(state, data + at);
    }
    // The tail, a 1 bit, zeros, and the length in bits: one or two blocks.
    uint8_t tail[128] = {};
    const size_t rest = bytes.size() - whole;
    for (size_t i = 0; i < rest; ++i) {
        tail[i] = data[whole + i];
    }
    tail[rest] = 0x80;
    // The 0x80 byte and an 8-byte length must fit after the tail. So 55 leftover bytes fit in one
    // block, but 56 leftover bytes need two.
    const size_t tailBytes = rest < 56 ? 64 : 128;
    const uint64_t bits = uint64_t(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        // The message length in bits fills the last 8 bytes, most significant byte first.
        tail[tailBytes - 1 - size_t(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
    for (size_t at = 0; at < tailBytes; at += 64) {
        Compress(state, tail + at);
    }
    Sha1Digest digest{};
    for (size_t i = 0; i < 20; ++i) {
        // Byte i comes from word i/4, most significant byte first.
        digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digest;
}
