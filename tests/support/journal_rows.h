// The rows of a journal as tests read them back: each row its columns'
// texts joined by '|', so that a whole answer compares as a list.
#ifndef VORELIN_TESTS_SUPPORT_JOURNAL_ROWS_H
#define VORELIN_TESTS_SUPPORT_JOURNAL_ROWS_H

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> journal_rows(const std::string& journal, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open_v2(journal.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const unsigned char* text = sqlite3_column_text(s, i);
            row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

}  // namespace testsupport

#endif
