#pragma once

// "报价": the shop's own products that match the main window's search text, one page at a
// time with stock, unit and the purchase, wholesale and retail prices, best matches first.
// The list is drawn by the page itself; a row is corrected in place by the one-line
// editor laid over it. The main window sets the property m_strSearch and calls the slots.

#include "FunctionPage.h"
#include "PriceQueryPager.h"
#include "PriceQueryRow.h"
#include "ProdQuickEditDlg.h"

#include <QImage>
#include <QPointer>

#include <vector>

class CPageContext;
class CPPToolTip;
class CProdQuickEditDlg;
class CSkinBtn;
class QLabel;

class CPriceQueryDlg : public CFunctionPage {
    Q_OBJECT
    Q_PROPERTY(QString m_strSearch READ SearchText WRITE SetSearchText)

public:
    CPriceQueryDlg(CPageContext& context, const CString& name, QWidget* parent = nullptr);
    ~CPriceQueryDlg() override;

    bool OnInitDialog();

    QString SearchText() const;
    void SetSearchText(const QString& text);

    // The editor ends a save (or a failed one): it goes, the row is read again.
    void OnProductEdited(int productID);
    // Modifies the selected row: double-click and the "修改" button.
    void OnModify();
    // The row of that product read again in place; the order of the rows stays.
    void RefreshRow(int productID);

    static constexpr int kHeaderTop = 33;
    static constexpr int kHeaderHeight = 25;
    static constexpr int kListTop = 58;
    static constexpr int kRowHeight = 24;
    static constexpr UINT_PTR kHintTimer = 1;
    static constexpr COLORREF kSelectedColor = 0xEBCEB0; // as COLORREF (0x00BBGGRR)

    // The page size for a client height: (height - 98) / 24, at least 1.
    static int PageSizeFor(int clientHeight);
    // The row slot at a point of the client area; -1 outside the slots.
    int HitTest(const QPoint& point) const;
    QRect SlotRect(int slot) const;

    // Read by the tests: what the page holds and shows.
    const std::vector<PriceQueryRow>& Rows() const { return m_rows; }
    const CString& Keyword() const { return m_strKeyword; }
    long TotalCount() const { return m_lTotal; }
    const PriceQueryPager& Pager() const { return m_pager; }
    int PageSize() const { return m_nPageSize; }
    int SelectedRow() const { return m_nSelectedRow; }
    CProdQuickEditDlg* Editor() const { return m_pEditor.data(); }
    // The texts of the cells of a row slot as painted, left to right; empty beyond the rows.
    std::vector<CString> CellTexts(int slot) const;
    std::vector<CString> HeaderCaptions() const;
    QString SummaryText() const;

    QLabel* m_staticNotFound1;
    QLabel* m_staticNotFound2;
    QLabel* m_staticNotFound3;
    CSkinBtn* m_btnInfo;
    QLabel* m_staticSummary;
    CSkinBtn* m_btnModify;
    CSkinBtn* m_btnPrev;
    CSkinBtn* m_btnPages[PriceQueryPager::kPositions];
    CSkinBtn* m_btnNext;
    CPPToolTip* m_tipA; // refusals at the mouse position
    CPPToolTip* m_tipB; // the double-click hint

public slots:
    void OnButtonSearch();
    void HideTooltips();
    // Destroys the open editor, as the main window asks before its menus.
    void CloseDropDown();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Column {
        CString caption;
        int left;
        int right;
        bool alignRight;
        PriceQueryRow::Field field;
    };
    std::vector<Column> Columns() const;
    CString CellText(const PriceQueryRow& row, const Column& column, bool showInPrice) const;

    void RunSearch();
    void QueryPage();
    void GetStockLimits(int productID, CString& high, CString& low, bool& errorShown);
    void ShowNotFound(bool show);
    void UpdatePager();
    void LayoutControls();
    void ShowModifyButton(int slot);
    void OnPagerButton(int position); // 0 "<<", 1 to 10 the positions, 11 ">>"
    void DestroyEditor();
    void PaintList(QPainter& dc, bool showInPrice);

    CPageContext& m_context;
    CString m_strKeyword;
    int m_nSearched = 0;
    std::vector<PriceQueryRow> m_rows;
    long m_lTotal = 0;
    PriceQueryPager m_pager;
    int m_nPageSize = 9;
    int m_nSelectedRow = -1;
    int m_nLastHoverRow = -1;
    bool m_bHoverEnabled = false;
    bool m_bQueryFailed = false;
    QPointer<CProdQuickEditDlg> m_pEditor; // owned by the page
    QImage m_bmpTitle;
};
