// One prepared SQLite statement of the stand-in servers' stores, with its
// values bound (nothing from a request ever becomes part of the SQL) and
// finalised on scope exit.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Value.h"

namespace devserver {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            engine::logError("stand-in store: ", sqlite3_errmsg(db));
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text) {
        if (m_stmt) sqlite3_bind_text(m_stmt, ++m_index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(double n) {
        if (m_stmt) sqlite3_bind_double(m_stmt, ++m_index, n);
        return *this;
    }
    Statement& bind(int64_t n) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, ++m_index, n);
        return *this;
    }
    /// True while a row is there.
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    /// Runs a write; true when it completed.
    bool run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }
    [[nodiscard]] std::string text(int column) const {
        auto* p = sqlite3_column_text(m_stmt, column);
        return p ? reinterpret_cast<const char*>(p) : "";
    }
    [[nodiscard]] bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    [[nodiscard]] double number(int column) const { return sqlite3_column_double(m_stmt, column); }
    [[nodiscard]] int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    [[nodiscard]] engine::Value json(int column) const {
        auto parsed = engine::Value::parseJson(text(column));
        return parsed.ok ? parsed.value : engine::Value();
    }
    enum class Kind { Text, Number, Integer, Json };
    /// The current row as a record: the columns in order, under the given names.
    [[nodiscard]] engine::Value record(std::initializer_list<std::pair<const char*, Kind>> columns) const {
        engine::Value row = engine::Value::table();
        int i = 0;
        for (const auto& [name, kind] : columns) {
            switch (kind) {
                case Kind::Text: row.set(name, text(i)); break;
                case Kind::Number: row.set(name, number(i)); break;
                case Kind::Integer: row.set(name, integer(i)); break;
                case Kind::Json: row.set(name, json(i)); break;
            }
            ++i;
        }
        return row;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
};

/// Runs `sql` (no values from outside); errors are logged.
inline bool execSql(sqlite3* db, const char* sql) {
    char* error = nullptr;
    bool ok = db && sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (error) {
        engine::logError("stand-in store: ", error);
        sqlite3_free(error);
    }
    return ok;
}

}  // namespace devserver
