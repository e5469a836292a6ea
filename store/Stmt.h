#pragma once
// Holder of one prepared SQLite statement: prepared with sqlite3_prepare_v2 (length
// -1) on construction, finalised on destruction. A statement that failed to prepare
// tests false. Manager thread only, like the connection it belongs to.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <type_traits>

class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const char* sql) { Prepare(db, sql); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(stmt_); }

    // Finalises the statement held, if any, and prepares another; false on failure.
    bool Prepare(sqlite3* db, const char* sql)
    {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        return stmt_ != nullptr;
    }

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Parameters count from 1, columns from 0.
    void BindInt64(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    // Binds without copying: the text must stay alive until the statement is reset
    // with other values or finalised.
    void BindText(int index, const std::wstring& text)
    {
        sqlite3_bind_text16(stmt_, index, text.c_str(), -1, SQLITE_STATIC);
    }
    void BindText(int index, std::wstring&&) = delete;
    // Integers of any width are widened to 64 bits; texts are bound without copying.
    template <class T, std::enable_if_t<std::is_integral<T>::value, int> = 0>
    void Bind(int index, T value)
    {
        BindInt64(index, static_cast<int64_t>(value));
    }
    void Bind(int index, const std::wstring& text) { BindText(index, text); }

    // Binds the values to parameters 1..n in order, steps once and resets, so that the
    // statement can run again with other values. Returns the step's result; the id of
    // a row inserted stays readable from the connection.
    template <class... Values>
    int Run(const Values&... values)
    {
        int index = 0;
        (Bind(++index, values), ...);
        int rc = Step();
        Reset();
        return rc;
    }

    int Step() { return sqlite3_step(stmt_); }
    void Reset() { sqlite3_reset(stmt_); }

    int ColumnInt(int col) const { return sqlite3_column_int(stmt_, col); }
    int64_t ColumnInt64(int col) const { return sqlite3_column_int64(stmt_, col); }
    // A NULL reads as an empty text.
    std::wstring ColumnText(int col) const
    {
        std::wstring text;
        ColumnText(col, text);
        return text;
    }
    void ColumnText(int col, std::wstring& out) const
    {
        auto text = static_cast<const wchar_t*>(sqlite3_column_text16(stmt_, col));
        // The length in bytes is known once the text is there; no need to scan it.
        if (text) {
            out.assign(text, static_cast<size_t>(sqlite3_column_bytes16(stmt_, col)) / sizeof(wchar_t));
        } else {
            out.clear();
        }
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};
