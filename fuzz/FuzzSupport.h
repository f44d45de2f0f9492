#pragma once
// Shared by the fuzz targets: quiet logging, a data folder with storage open, and a reader that
// takes typed pieces off the front of the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_support {

// The loaders still build their log lines; they are not printed.
void Quiet();
// A data folder for this process, with the game's storage open in it; removed at exit.
const std::filesystem::path& OpenStorage();

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return rest_.empty(); }
    uint8_t U8() {
        if (rest_.empty()) return 0;
        auto v = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | U8();
        return v;
    }
    // Up to `max` bytes, ended early by a zero byte (which is dropped).
    std::string Text(size_t max) {
        size_t n = 0;
        while (n < rest_.size() && n < max && rest_[n] != '\0') ++n;
        std::string s(rest_.substr(0, n));
        rest_.remove_prefix(n < rest_.size() ? n + 1 : n);
        return s;
    }
    std::string Rest() {
        std::string s(rest_);
        rest_ = {};
        return s;
    }

private:
    std::string_view rest_;
};

}  // namespace fuzz_support

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
