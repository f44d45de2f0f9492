#pragma once
// Internal to the storage folder: a scoped use of one cached prepared statement.
// Binds, steps, and on scope exit resets the statement and clears its bindings so
// the cache can hand it out again.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SqlStatement {
public:
    explicit SqlStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~SqlStatement() {
        if (stmt_ == nullptr) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }

    // A null pointer would bind SQL NULL, so an empty view is bound as "".
    SqlStatement& Bind(int index, std::string_view text) {
        const char* data = text.data() != nullptr ? text.data() : "";
        Check(sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC));
        return *this;
    }
    SqlStatement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    SqlStatement& Bind(int index, double value) {
        Check(sqlite3_bind_double(stmt_, index, value));
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code (a failed bind is reported here).
    int Step() {
        if (bindError_ != SQLITE_OK) return bindError_;
        return sqlite3_step(stmt_);
    }

    int ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
    std::int64_t ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
    double ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (text == nullptr) return {};
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK && bindError_ == SQLITE_OK) bindError_ = rc;
    }

    sqlite3_stmt* stmt_;
    int bindError_ = SQLITE_OK;
};

}  // namespace engine
