#pragma once

// "淘宝订单信息": downloads the shop's paid orders that wait for delivery into the account
// set's mirror tables and lists them by order (order row, its lines, a subtotal row); the
// order row's "发货" opens the delivery of that order. Opening it also fills the region table
// from the area file once.

#include "CString.h"
#include "NetDataBLL.h"
#include "SkinPopupDlg.h"
#include "SysBLL.h"

#include <QFont>

#include <vector>

class CPageContext;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSpreadGrid;
class CTBSyncDlg;
class QLabel;

class CTBOrderDlg : public CSkinPopupDlg {
    Q_OBJECT

public:
    enum Column {
        ColOrderNo = 0,
        ColNumIid = 1,
        ColName = 2,
        ColSku = 3,
        ColPrice = 4,
        ColCount = 5,
        ColAmount = 6,
        ColPayment = 7,
        ColMessage = 8,
        ColTid = 9,
        ColAction = 10,
    };
    static constexpr int kLastCol = ColAction;
    static constexpr int kMinRows = 15;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 70;
    static constexpr int Width = 900;
    static constexpr int Height = kRowHeight * kMinRows + 96 + 50;
    static constexpr const char16_t* kSearchHint = u"输入买家昵称或商品名称";

    // Not owned; hub may be null (nothing is read then).
    CTBOrderDlg(CPageContext& context, CTBSyncDlg* hub, QWidget* parent = nullptr);
    ~CTBOrderDlg() override;

    BOOL OnInitDialog() override;
    int DoModal() { return exec(); }

    // The read button: the pending orders go, then the download.
    void OnRead();
    void ReadOrders();
    // Stores each trade of the reply; the reply's trade count, or -1 when it holds none or
    // is bad, kUnreadableReply (nothing shown) when it is no JSON at all.
    static constexpr int kUnreadableReply = -2;
    int ParseTBData(const CString& strData);
    // The seller name of the shop; false (name left empty) when the reply has none.
    bool GetShopNick();
    void InitAreaInfo();
    void FillOrderGrid();
    void ShowLastSyncTime();
    void OnSearch();
    void OnGridButton(int col, int row);
    void ShowBalloon(QWidget* control, const CString& text);

    CSpreadGrid* Grid() const { return m_grid; }
    CSkinBitmapButton* ReadButton() const { return m_btnRead; }
    CSkinBitmapButton* SearchButton() const { return m_btnSearch; }
    CSkinBitmapButton* CloseTextButton() const { return m_btnClose; }
    CSkinBtn* CloseButton() const { return m_btnCloseX; }
    CSkinEdit* SearchEdit() const { return m_editSearch; }
    QLabel* CountText() const { return m_labelCount; }
    QLabel* LastSyncText() const { return m_labelLastSync; }
    CPPToolTip* Balloon() const { return m_balloon; }
    const CString& SellerNick() const { return m_strSellerNick; }
    int HighlightRow() const { return m_nHighlightRow; }
    // While the seller name of the opening is still to be read.
    bool IsOpening() const { return m_bOpening; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void OnPaint(QPainter& dc) override;

private:
    // How a grid row is drawn when it is not the highlighted one.
    enum class RowKind { Empty, Order, Line, Subtotal };

    void InitGrid();
    void PlaceControls();
    void OnGridClick(int col, int row);
    void ApplyHighlight();
    void PaintRow(int row, RowKind kind);
    // Shows the text in the box and writes the log line.
    void Refuse(const CString& text, const CString& logText);

    CPageContext& m_context;
    CTBSyncDlg* m_hub; // Not owned.
    CNetDataBLL m_netBll;
    CString m_strSellerNick;
    int m_nHighlightRow = 1;
    bool m_bOpening = false;
    std::vector<RowKind> m_rowKinds; // by grid row, 0 unused
    QFont m_boldFont;

    CSkinBitmapButton* m_btnRead;
    CSkinEdit* m_editSearch;
    CSkinBitmapButton* m_btnSearch;
    CSpreadGrid* m_grid;
    QLabel* m_labelCount;
    QLabel* m_labelLastSync;
    CSkinBitmapButton* m_btnClose;
    CSkinBtn* m_btnCloseX;
    CPPToolTip* m_balloon;
};
