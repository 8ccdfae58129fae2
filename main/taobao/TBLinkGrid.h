#pragma once

// The item grid of the item sync page as the link rules and the sync see it: rows from 1,
// the columns below. The page's grid, a copy of its rows and the test tables all offer it.

#include "CString.h"

#include <array>
#include <vector>

enum TBItemCol {
    TBColRowNo = 0,
    TBColNumIid = 1,  // the shop's item number; empty in a row without an item
    TBColState = 2,   // "销售中" or "仓库中"
    TBColOuterId = 3, // the seller's code, with the SKU suffix
    TBColTitle = 4,
    TBColCode = 5,   // local product code (edited)
    TBColName = 6,   // local product name (edited)
    TBColPicker = 7, // the quick-pick mark of the active row
    TBColSync = 8,   // "已关联", "未关联", "同步失败" or empty
    TBColProdID = 9, // ProductID of the chosen product
    TBColSkuID = 10,
    TBColValue = 11, // code and name last accepted, joined
    TBItemColCount = 12,
};

inline constexpr const char16_t* kTBOnSale = u"销售中";
inline constexpr const char16_t* kTBInStock = u"仓库中";
inline constexpr const char16_t* kTBLinked = u"已关联";
inline constexpr const char16_t* kTBUnlinked = u"未关联";
inline constexpr const char16_t* kTBSyncFailed = u"同步失败";

class ITBLinkGrid {
public:
    virtual ~ITBLinkGrid() = default;
    virtual int RowCount() const = 0;
    // Trimmed on the right, as the page reads every cell.
    virtual CString Text(int col, int row) const = 0;
    virtual void SetText(int col, int row, const CString& text) = 0;
};

// Rows held in memory: the copy the sync worker works on, and the tables of the tests.
class CTBGridRows : public ITBLinkGrid {
public:
    using Row = std::array<CString, TBItemColCount>;

    CTBGridRows() = default;
    explicit CTBGridRows(int rows) : m_rows(static_cast<std::size_t>(rows)) {}
    // A copy of every row of the grid.
    explicit CTBGridRows(const ITBLinkGrid& grid);

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    CString Text(int col, int row) const override;
    void SetText(int col, int row, const CString& text) override;

    void SetRowCount(int rows) { m_rows.resize(rows < 0 ? 0 : static_cast<std::size_t>(rows)); }
    Row& At(int row) { return m_rows.at(static_cast<std::size_t>(row - 1)); }
    const Row& At(int row) const { return m_rows.at(static_cast<std::size_t>(row - 1)); }

private:
    std::vector<Row> m_rows;
};
