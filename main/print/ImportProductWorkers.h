#pragma once

// The product workers of the import dialog: products with their opening stock and limits
// in the default warehouse (kind 4), and the customers' wholesale prices (kind 3). The
// frame reads the sheet, batches and counts; these say what one row does.

#include "ImportFrame.h"
#include "ProductsBLL.h"

#include <set>

class CPageContext;

// Kind 4: columns A code, B name, C category, D main unit, E second unit, F rate,
// G stock, H purchase, I wholesale and J retail price, K high and L low limit, M remark.
class CImportProducts : public CImportWorker {
public:
    // Not owned.
    explicit CImportProducts(CPageContext& context) : m_context(context) {}

    ImportWorkerKind Kind() const override { return ImportWorkerKind::Products; }
    ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) override;
    // The main window's quick-search lists follow the products stored.
    void AfterCommit(int added, int updated) override;

    // Either no second unit and a rate of exactly 0, or two different units and a rate
    // above 0.
    static bool PassesUnitRule(const CString& unit, const CString& secUnit, const CString& rate);
    // Limits of at least 0, the high one not below the low one.
    static bool PassesStockRule(const CString& highLimit, const CString& lowLimit);

private:
    // The catalogue products of the row's code or name make way for the stored one.
    void RemoveCatalogueProducts(const CString& name, const CString& code);

    CPageContext& m_context;
    // The default warehouse, units and types this import has found or added.
    CBillStockCache m_cache;
};

// Kind 3: columns A customer, B product, C unit, D price.
class CImportWholesalePrices : public CImportWorker {
public:
    // Not owned.
    explicit CImportWholesalePrices(CPageContext& context) : m_context(context) {}

    ImportWorkerKind Kind() const override { return ImportWorkerKind::WholesalePrices; }
    ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) override;

private:
    CPageContext& m_context;
    // Names found missing during this import: a sheet repeating one costs one lookup.
    std::set<CString> m_missingCustomers;
    std::set<CString> m_missingProducts;
};
