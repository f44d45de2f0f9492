#pragma once
// One JSON document per key in the "saves" table, each write one atomic upsert. A
// missing entry and an unreadable entry are different answers, and an unreadable entry
// can be read raw and kept aside under another key.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Database;

enum class SaveLoadStatus { Ok, Missing, Unreadable };

struct SaveLoadResult {
    SaveLoadStatus status = SaveLoadStatus::Missing;
    nlohmann::json value;  // the document when status is Ok
};

class SaveStore {
public:
    explicit SaveStore(Database& db) : db_(db) {}

    bool Exists(std::string_view key);
    // Unreadable when the stored text is not valid JSON, or the entry could not be read
    // at all: an entry that may hold progress is never reported as missing.
    SaveLoadResult Load(std::string_view key);
    bool Save(std::string_view key, const nlohmann::json& document);
    // True when no entry is left under the key.
    bool Delete(std::string_view key);

    std::optional<std::string> LoadRaw(std::string_view key);
    bool SaveRaw(std::string_view key, std::string_view text);
    // Refuses to replace an existing entry under `to`; false when `from` is absent.
    bool Rename(std::string_view from, std::string_view to);
    std::vector<std::string> Keys();

private:
    enum class Read { Found, Missing, Failed };
    Read ReadText(std::string_view key, std::string& text);
    bool WriteText(std::string_view key, std::string_view text);

    Database& db_;
};

}  // namespace engine
