#pragma once

// Pieces shared by the benchmarks that work on a real account set.

#include "AccountSetDB.h"
#include "CString.h"
#include "CppSQLite3.h"
#include "ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh account set (schema and seed rows) in its own program folder, removed afterwards.
class BenchAccountSet {
public:
    BenchAccountSet() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumaro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_folder = pattern;
        setenv("LUMARO_HOME", m_folder.c_str(), 1);
        // The account set takes the folder with its trailing separator.
        const CString home = CString(m_folder.string()) + u"/";
        SetProgramFolder(home);
        CAccountSetDB accountSet(db, m_web, home);
        CString error;
        if (!accountSet.OpenDataBase(error)) {
            throw std::runtime_error(error.ToUtf8());
        }
    }
    BenchAccountSet(const BenchAccountSet&) = delete;
    BenchAccountSet& operator=(const BenchAccountSet&) = delete;
    ~BenchAccountSet() {
        db.close();
        m_web.close();
        // LUMARO_BENCH_KEEP leaves the account set for a look at its plans.
        if (std::getenv("LUMARO_BENCH_KEEP") != nullptr) {
            std::fprintf(stderr, "account set kept in %s\n", m_folder.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    CppSQLite3DB db;

private:
    std::filesystem::path m_folder;
    CppSQLite3DB m_web;
};

inline CString Text(const char16_t* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

// Day n of a run of distinct dates from firstYear on (28-day months), sortable as text.
inline CString DayText(int n, int firstYear) {
    CString text;
    text.Format(u"%04d-%02d-%02d", firstYear + n / 336, 1 + n % 336 / 28, 1 + n % 28);
    return text;
}

// Reads every row of the query, as a page would: the rows read.
inline long Walk(CppSQLite3Query query) {
    long rows = 0;
    for (; !query.eof(); query.nextRow()) {
        benchmark::DoNotOptimize(query.getStringField(0));
        ++rows;
    }
    return rows;
}
