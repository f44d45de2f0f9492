#pragma once
// The ".gd" file format of the file store: a typed, versioned binary record of our own.
//
//   "MMGD" | u16 format version | type name | u32 type version | u32 payload size | u32 CRC-32 | payload
//
// The payload is one value: a record is a list of named fields (name, kind, size, bytes), a list
// is its element kind and count, then sized elements. The reader is told which type it expects:
// a file naming another type, a newer version, a damaged or truncated file is refused, so a file
// never decides what gets built. Fields are found by name, so an older file reads back with the
// defaults of the fields it lacks; a field of the wrong kind refuses the whole file.
//
// A record type lists its fields once for both directions:
//     static constexpr const char* kGdType = "LevelData";
//     static constexpr std::uint32_t kGdVersion = 1;
//     template <class A> void GdFields(A& a) { a.Field("_level", _level); ... }
// An enum type declares how many values it has: constexpr int GdEnumCount(CurrencyType) { return 6; }
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gd {

enum class Kind : std::uint8_t { Bool = 1, Int32, Int64, Float, Double, String, Record, List };

constexpr std::uint16_t kFormatVersion = 1;
constexpr std::size_t kMaxDepth = 16;

std::uint32_t Crc32(std::string_view bytes);

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
concept Record = requires { T::kGdType; T::kGdVersion; };

template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
    else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::int32_t>) return Kind::Int32;
    else if constexpr (std::is_same_v<T, std::int64_t>) return Kind::Int64;
    else if constexpr (std::is_same_v<T, float>) return Kind::Float;
    else if constexpr (std::is_same_v<T, double>) return Kind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return Kind::String;
    else if constexpr (IsVector<T>::value) return Kind::List;
    else {
        static_assert(Record<T>, "not a type the file store can hold");
        return Kind::Record;
    }
}

// The name a file gives its type: the record's own, "list<...>" for lists.
template <class T>
std::string TypeName() {
    if constexpr (IsVector<T>::value) return "list<" + TypeName<typename T::value_type>() + ">";
    else if constexpr (Record<T>) return T::kGdType;
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else return std::string(KindOf<T>() == Kind::Bool ? "bool" : "number") + std::to_string(sizeof(T) * 8);
}

template <class T>
std::uint32_t TypeVersion() {
    if constexpr (IsVector<T>::value) return TypeVersion<typename T::value_type>();
    else if constexpr (Record<T>) return T::kGdVersion;
    else return 1;
}

namespace detail {
template <class N>
void Put(std::string& out, N value) {
    auto u = std::bit_cast<std::make_unsigned_t<std::conditional_t<
        std::is_floating_point_v<N>, std::conditional_t<sizeof(N) == 4, std::int32_t, std::int64_t>, N>>>(value);
    for (std::size_t i = 0; i < sizeof u; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
}  // namespace detail

class Writer {
public:
    template <class T>
    void Field(std::string_view name, const T& value) {
        detail::Put(out_, static_cast<std::uint16_t>(name.size()));
        out_.append(name);
        out_.push_back(static_cast<char>(KindOf<T>()));
        Sized(out_, value);
        ++count_;
    }

    // A size word, then the value's bytes, written in place.
    template <class T>
    static void Sized(std::string& out, const T& value) {
        const std::size_t at = out.size();
        detail::Put(out, std::uint32_t{0});
        Value(out, value);
        const auto size = static_cast<std::uint32_t>(out.size() - at - 4);
        for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }

    // The encoded bytes of one value.
    template <class T>
    static void Value(std::string& out, const T& value) {
        if constexpr (std::is_same_v<T, bool>) out.push_back(value ? 1 : 0);
        else if constexpr (std::is_enum_v<T>) detail::Put(out, static_cast<std::int32_t>(value));
        else if constexpr (std::is_arithmetic_v<T>) detail::Put(out, value);
        else if constexpr (std::is_same_v<T, std::string>) out += value;
        else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            out.push_back(static_cast<char>(KindOf<E>()));
            detail::Put(out, static_cast<std::uint32_t>(value.size()));
            for (const E& e : value) Sized(out, e);
        } else {
            // The record's fields go straight into `out` after a count word patched at the end.
            Writer w;
            w.out_.swap(out);
            const std::size_t at = w.out_.size();
            detail::Put(w.out_, std::uint32_t{0});
            const_cast<T&>(value).GdFields(w);  // GdFields only reads through a Writer
            for (std::size_t i = 0; i < 4; ++i) w.out_[at + i] = static_cast<char>((w.count_ >> (8 * i)) & 0xFF);
            w.out_.swap(out);
        }
    }

private:
    std::string out_;
    std::uint32_t count_ = 0;
};

// Reads bytes it was handed; every length is checked against what is left.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : rest_(bytes) {}
    template <class N>
    bool Get(N& out) {
        if (rest_.size() < sizeof(N)) return false;
        std::make_unsigned_t<N> u = 0;
        for (std::size_t i = 0; i < sizeof(N); ++i)
            u |= static_cast<std::make_unsigned_t<N>>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        out = static_cast<N>(u);
        rest_.remove_prefix(sizeof(N));
        return true;
    }
    bool Take(std::size_t n, std::string_view& out) {
        if (rest_.size() < n) return false;
        out = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return true;
    }
    bool Done() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

class Reader {
public:
    // Parses a record's field table; `error()` says what was wrong.
    Reader(std::string_view record, std::size_t depth);

    template <class T>
    void Field(std::string_view name, T& value) {
        if (!error_.empty()) return;
        for (const Entry& e : entries_) {
            if (e.name != name) continue;
            if (e.kind != KindOf<T>()) return Fail("field \"" + std::string(name) + "\" has the wrong kind");
            T decoded = value;
            std::string why = Value(e.bytes, decoded, depth_);
            if (!why.empty()) return Fail("field \"" + std::string(name) + "\": " + why);
            value = std::move(decoded);
            return;
        }
    }

    // Decodes one value; the reason it could not, or empty.
    template <class T>
    static std::string Value(std::string_view bytes, T& out, std::size_t depth) {
        Cursor c(bytes);
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t b = 0;
            if (!c.Get(b) || b > 1) return "not a bool";
            out = b == 1;
        } else if constexpr (std::is_enum_v<T>) {
            std::int32_t v = 0;
            if (!c.Get(v)) return "truncated";
            if (v < 0 || v >= GdEnumCount(T{})) return "enum value " + std::to_string(v) + " out of range";
            out = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t> bits = 0;
            if (!c.Get(bits)) return "truncated";
            out = std::bit_cast<T>(bits);
        } else if constexpr (std::is_integral_v<T>) {
            if (!c.Get(out)) return "truncated";
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.assign(bytes);
            return {};
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            if (depth >= kMaxDepth) return "nested too deeply";
            std::uint8_t kind = 0;
            std::uint32_t count = 0;
            if (!c.Get(kind) || !c.Get(count)) return "truncated";
            if (kind != static_cast<std::uint8_t>(KindOf<E>())) return "list of the wrong kind";
            // Each element takes at least its size word: a count the bytes cannot hold is damage.
            if (count > bytes.size() / 4) return "list count past the end";
            T list;
            list.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t size = 0;
                std::string_view element;
                if (!c.Get(size) || !c.Take(size, element)) return "truncated";
                E e{};
                std::string why = Value(element, e, depth + 1);
                if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
                list.push_back(std::move(e));
            }
            out = std::move(list);
        } else {
            if (depth >= kMaxDepth) return "nested too deeply";
            Reader r(bytes, depth + 1);
            T record{};
            if (r.error_.empty()) record.GdFields(r);
            if (!r.error_.empty()) return r.error_;
            out = std::move(record);
            return {};
        }
        return c.Done() ? std::string() : std::string("trailing bytes");
    }

    const std::string& error() const { return error_; }

private:
    struct Entry {
        std::string_view name;
        Kind kind;
        std::string_view bytes;
    };
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    std::vector<Entry> entries_;
    std::size_t depth_;
    std::string error_;
};

// The whole file for a value of T.
template <class T>
std::string Encode(const T& value) {
    std::string payload(1, static_cast<char>(KindOf<T>()));
    Writer::Value(payload, value);
    std::string out = "MMGD";
    detail::Put(out, kFormatVersion);
    const std::string type = TypeName<T>();
    detail::Put(out, static_cast<std::uint16_t>(type.size()));
    out += type;
    detail::Put(out, TypeVersion<T>());
    detail::Put(out, static_cast<std::uint32_t>(payload.size()));
    detail::Put(out, Crc32(payload));
    out += payload;
    return out;
}

struct Header {
    std::string type;
    std::uint32_t version = 0;
    std::string_view payload;
};
// The header and checked payload of a file; the reason it is refused, or empty.
std::string ReadHeader(std::string_view file, Header& out);

// The value a file holds, when it holds a T this build can read; else the reason in `why`.
template <class T>
std::optional<T> Decode(std::string_view file, std::string& why) {
    Header h;
    why = ReadHeader(file, h);
    if (!why.empty()) return std::nullopt;
    if (h.type != TypeName<T>()) {
        why = "it holds a " + h.type + ", not a " + TypeName<T>();
        return std::nullopt;
    }
    if (h.version == 0 || h.version > TypeVersion<T>()) {
        why = "it holds version " + std::to_string(h.version) + " of " + h.type + "; this build reads up to " +
              std::to_string(TypeVersion<T>());
        return std::nullopt;
    }
    if (h.payload.empty() || static_cast<std::uint8_t>(h.payload[0]) != static_cast<std::uint8_t>(KindOf<T>())) {
        why = "its payload is of the wrong kind";
        return std::nullopt;
    }
    T value{};
    why = Reader::Value(h.payload.substr(1), value, 0);
    if (!why.empty()) return std::nullopt;
    return value;
}

}  // namespace gd
