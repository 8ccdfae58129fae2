#include "TBLinkGridModel.h"

#include "ProductsBLL.h"

namespace {

struct FoundProduct {
    bool found = false;
    CString code;
    CString name;
    CString id;
};

FoundProduct Found(CppSQLite3Query query) {
    FoundProduct product;
    if (query.isNull() || query.eof()) {
        return product;
    }
    product.found = true;
    product.code = query.getStringField(u"ProductCode");
    product.name = query.getStringField(u"ProductName");
    product.id = query.getStringField(u"ProductID");
    product.code.TrimRight();
    product.name.TrimRight();
    return product;
}

FoundProduct ByCode(CppSQLite3DB& db, const CString& code) {
    return Found(CProductsBLL().GetProductByCode(db, code));
}

FoundProduct ByName(CppSQLite3DB& db, const CString& name) {
    return Found(CProductsBLL().GetProductByName(db, name));
}

} // namespace

CTBLinkGridModel::CTBLinkGridModel(ITBLinkGrid& grid, CppSQLite3DB& db) : m_grid(grid), m_db(db) {}

void CTBLinkGridModel::Clear(int row, std::initializer_list<int> cols) {
    for (int col : cols) {
        m_grid.SetText(col, row, CString());
    }
}

int CTBLinkGridModel::OtherRowWith(int row, int col, const CString& text, int otherCol) const {
    if (!HasItem(row)) {
        return 0;
    }
    const int rows = m_grid.RowCount();
    for (int other = 1; other <= rows; ++other) {
        if (other == row || m_grid.Text(col, other) != text) {
            continue;
        }
        if (otherCol > 0 && m_grid.Text(otherCol, other).IsEmpty()) {
            continue;
        }
        return other;
    }
    return 0;
}

bool CTBLinkGridModel::LeaveCell(int col, int row) {
    if (m_bRunning || row < 1 || row > m_grid.RowCount()) {
        return false;
    }
    const CString code = m_grid.Text(TBColCode, row);
    const CString name = m_grid.Text(TBColName, row);
    if (col != TBColCode && col != TBColName) {
        return true;
    }
    if (m_grid.Text(TBColValue, row) == code + name) {
        return true; // nothing really changed
    }
    m_grid.SetText(TBColValue, row, code + name);
    if (col == TBColCode) {
        LeaveCode(row, code, name);
    } else {
        LeaveName(row, code, name);
    }
    return true;
}

void CTBLinkGridModel::LeaveCode(int row, const CString& code, const CString& name) {
    if (code.IsEmpty()) {
        return;
    }
    if (!m_grid.Text(TBColProdID, row).IsEmpty()) {
        // A product had been chosen: the owner starts the row again.
        Clear(row, {TBColCode, TBColName, TBColPicker, TBColSync, TBColProdID, TBColValue});
        return;
    }
    if (!name.IsEmpty() && OtherRowWith(row, TBColName, name, TBColCode) > 0) {
        // That name has its code in another row: one product never gets two codes.
        Clear(row, {TBColName, TBColPicker, TBColSync, TBColProdID});
        return;
    }
    if (const int other = OtherRowWith(row, TBColCode, code)) {
        const CString otherName = m_grid.Text(TBColName, other);
        m_grid.SetText(TBColName, row, otherName);
        m_grid.SetText(TBColPicker, row, m_grid.Text(TBColPicker, other));
        m_grid.SetText(TBColProdID, row, m_grid.Text(TBColProdID, other));
        m_grid.SetText(TBColSync, row, kTBUnlinked);
        m_grid.SetText(TBColValue, row, code + otherName);
        return;
    }
    const FoundProduct product = ByCode(m_db, code);
    if (product.found) {
        m_grid.SetText(TBColName, row, product.name);
        m_grid.SetText(TBColSync, row, kTBUnlinked);
        m_grid.SetText(TBColProdID, row, product.id);
        m_grid.SetText(TBColValue, row, code + product.name);
    }
}

void CTBLinkGridModel::LeaveName(int row, const CString& code, const CString& name) {
    if (name.IsEmpty()) {
        if (!m_grid.Text(TBColProdID, row).IsEmpty() ||
            (!code.IsEmpty() && OtherRowWith(row, TBColCode, code, TBColName) > 0)) {
            Clear(row, {TBColCode, TBColName, TBColPicker, TBColSync, TBColProdID, TBColValue});
            return;
        }
    } else {
        if (const int other = OtherRowWith(row, TBColName, name)) {
            const CString otherCode = m_grid.Text(TBColCode, other);
            m_grid.SetText(TBColCode, row, otherCode);
            m_grid.SetText(TBColPicker, row, m_grid.Text(TBColPicker, other));
            m_grid.SetText(TBColProdID, row, m_grid.Text(TBColProdID, other));
            m_grid.SetText(TBColSync, row, kTBUnlinked);
            m_grid.SetText(TBColValue, row, otherCode + name);
            return;
        }
        const FoundProduct product = ByName(m_db, name);
        if (product.found) {
            m_grid.SetText(TBColCode, row, product.code);
            m_grid.SetText(TBColProdID, row, product.id);
            m_grid.SetText(TBColSync, row, kTBUnlinked);
            m_grid.SetText(TBColValue, row, product.code + name);
            return;
        }
        if (!code.IsEmpty() && OtherRowWith(row, TBColCode, code) > 0) {
            // That code names another product in another row.
            Clear(row, {TBColCode, TBColPicker, TBColSync, TBColProdID});
            m_grid.SetText(TBColValue, row, name);
            return;
        }
    }
    m_grid.SetText(TBColSync, row, kTBUnlinked);
}

TBCell CTBLinkGridModel::EnterKey(int col, int row) {
    if (m_bRunning || row < 1 || row > m_grid.RowCount()) {
        return {};
    }
    const CString code = m_grid.Text(TBColCode, row);
    const CString name = m_grid.Text(TBColName, row);
    const int next = row < m_grid.RowCount() ? row + 1 : row;
    if (col == TBColCode) {
        const FoundProduct product = code.IsEmpty() ? FoundProduct() : ByCode(m_db, code);
        if (product.found) {
            m_grid.SetText(TBColCode, row, product.code);
            m_grid.SetText(TBColName, row, product.name);
            m_grid.SetText(TBColProdID, row, CString());
            m_grid.SetText(TBColValue, row, product.code + product.name);
            return {TBColCode, next};
        }
        if (!code.IsEmpty() && !m_grid.Text(TBColProdID, row).IsEmpty()) {
            Clear(row, {TBColName, TBColProdID, TBColSync});
        }
        return {TBColName, row};
    }
    if (col == TBColName) {
        if (name.IsEmpty()) {
            if (!m_grid.Text(TBColProdID, row).IsEmpty()) {
                Clear(row, {TBColCode, TBColName, TBColPicker, TBColSync, TBColProdID, TBColValue});
            }
        } else {
            const FoundProduct product = ByName(m_db, name);
            if (product.found) {
                m_grid.SetText(TBColCode, row, product.code);
                m_grid.SetText(TBColValue, row, product.code + name);
            } else if (!m_grid.Text(TBColProdID, row).IsEmpty()) {
                Clear(row, {TBColCode, TBColPicker, TBColSync, TBColProdID});
            }
        }
        return {TBColCode, next};
    }
    return {};
}

TBCell CTBLinkGridModel::DownKey(int col, int row) const {
    const int rows = m_grid.RowCount();
    if (m_bRunning || rows < 1) {
        return {};
    }
    return {col, row >= rows ? 1 : row + 1};
}

TBCell CTBLinkGridModel::UpKey(int col, int row) const {
    if (m_bRunning || m_grid.RowCount() < 1) {
        return {};
    }
    return {col, row > 1 ? row - 1 : 1};
}

bool CTBLinkGridModel::TakePickerSearch(const CString& name, int row) {
    if (m_bRunning) {
        return false;
    }
    CString key;
    key.Format(u"%s_%d", name, row);
    if (key == m_strPickerKey) {
        return false;
    }
    m_strPickerKey = key;
    return true;
}

TBCell CTBLinkGridModel::ProductPicked(const CString& selection, int row) {
    if (m_bRunning || selection.IsEmpty() || row < 1 || row > m_grid.RowCount()) {
        return {};
    }
    CString entry = selection;
    const int end = entry.Find(u'~');
    if (end >= 0) {
        entry = entry.Left(end);
    }
    // The second field is the product name.
    const int first = entry.Find(u',');
    if (first < 0) {
        return {};
    }
    CString name = entry.Mid(first + 1);
    const int second = name.Find(u',');
    if (second >= 0) {
        name = name.Left(second);
    }
    name.TrimRight();
    m_grid.SetText(TBColName, row, name);
    const FoundProduct product = ByName(m_db, name);
    if (product.found) {
        m_grid.SetText(TBColCode, row, product.code);
        m_grid.SetText(TBColName, row, product.name);
        m_grid.SetText(TBColSync, row, CString());
        m_grid.SetText(TBColProdID, row, CString());
    }
    m_strPickerKey.Format(u"%s_%d", name, row);
    return {TBColName, row};
}

int CTBLinkGridModel::CopyUnlinkedDirect() {
    if (m_bRunning) {
        return -1;
    }
    int filled = 0;
    const int rows = m_grid.RowCount();
    for (int row = 1; row <= rows; ++row) {
        const CString title = m_grid.Text(TBColTitle, row);
        if (title.IsEmpty() || !m_grid.Text(TBColName, row).IsEmpty()) {
            continue;
        }
        const CString outerId = m_grid.Text(TBColOuterId, row);
        m_grid.SetText(TBColCode, row, outerId);
        m_grid.SetText(TBColName, row, title);
        m_grid.SetText(TBColSync, row, kTBUnlinked);
        m_grid.SetText(TBColValue, row, outerId + title);
        ++filled;
    }
    return filled;
}
