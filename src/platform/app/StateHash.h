#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// FNV-1a, 64 bit: stable across runs and machines.
class StateHash {
public:
    void Add(std::string_view text) {
        for (unsigned char c : text) {
            h_ ^= c;
            h_ *= 1099511628211ull;
        }
        h_ ^= 0xff;  // field separator
        h_ *= 1099511628211ull;
    }
    // Quantised so that last-bit noise of a float does not change the hash.
    void Add(double value) { Add(std::to_string(static_cast<long long>(value * 1000.0 + (value < 0 ? -0.5 : 0.5)))); }
    uint64_t value() const { return h_; }
    std::string Hex() const;

private:
    uint64_t h_ = 1469598103934665603ull;
};

// Hashes the world as it stands: scene name, objects' names and poses, and the extra sources.
std::string WorldStateHash();

}  // namespace engine
