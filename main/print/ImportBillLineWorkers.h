#pragma once

// The bill-line imports of kinds 5 and 6: the lines of an Excel sheet or of a text file are
// appended to the scratch table BillIofoL (CBillLineStaging), which the bill form reads
// after the dialog closes. Nothing is looked up: code, name and quantity are staged as
// read, the price normalised with the price format.

#include "ImportFrame.h"

#include <memory>
#include <vector>

class CBillLineStaging;
class CPageContext;
class QWidget;

// The Excel form: columns A code, B name, C quantity, D price, all read as text.
class CImportBillLines : public CImportWorker {
public:
    // Not owned.
    explicit CImportBillLines(CPageContext& context);
    ~CImportBillLines() override;

    ImportWorkerKind Kind() const override { return ImportWorkerKind::BillLines; }
    ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) override;

    // The staged price: without "￥", written with the price format when it is a number,
    // else "0".
    static CString PriceText(CString text, const CString& priceFormat);

private:
    CPageContext& m_context;
    std::unique_ptr<CBillLineStaging> m_staging;
    bool m_tableReady = false;
};

// The text form: one line per bill line, "code,name,quantity,price" or "name,quantity,
// price" (full-width commas split too); UTF-16 after a byte-order mark (FF FE little-,
// FE FF big-endian), else code page 936. Title lines and lines of other field counts are
// skipped. Commits every 5000 staged lines. An unreadable file or a database failure
// shows "导入货品资料失败，请重试！" (the lines of committed batches stay). Returns 1.
int ImportBillLinesFromText(CPageContext& context, const CString& path, QWidget* parent);

// The text lines of the file's bytes by their byte-order mark; false when it cannot be read.
bool ReadBillLineText(const CString& path, std::vector<CString>& lines);
