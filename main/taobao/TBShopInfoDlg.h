#pragma once

// "店铺信息同步": reads the shop's record from the bridge half a second after opening, stores
// it (and the first sender address), shows the title and address, and on "同步" copies both
// into the account set's shop name and address, which the main window then shows.

#include "CString.h"
#include "NetDataBLL.h"
#include "SkinPopupDlg.h"
#include "SysBLL.h"

class CPageContext;
class CPPToolTip;
class CSkinBitmapButton;
class CSkinBtn;
class CSpreadGrid;
class CTBSyncDlg;
class QLabel;

class CTBShopInfoDlg : public CSkinPopupDlg {
    Q_OBJECT

public:
    static constexpr UINT_PTR kReadTimer = 10;
    static constexpr UINT kReadDelayMs = 500;
    static constexpr int Width = 520;
    static constexpr int Height = 272;

    // Not owned; hub may be null (nothing is read then).
    CTBShopInfoDlg(CPageContext& context, CTBSyncDlg* hub, QWidget* parent = nullptr);
    ~CTBShopInfoDlg() override;

    BOOL OnInitDialog() override;
    int DoModal() { return exec(); }

    void ReadShopInfo();
    void ParseShopInfo(const CString& strData);
    // The copy into the account set.
    void OnSync();

    CSpreadGrid* Grid() const { return m_grid; }
    CSkinBitmapButton* SyncButton() const { return m_btnSync; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnCloseX; }
    QLabel* CountLead() const { return m_labelLead; }
    QLabel* CountText() const { return m_labelCount; }
    QLabel* LastSyncText() const { return m_labelLastSync; }
    CPPToolTip* Balloon() const { return m_balloon; }

protected:
    void OnTimer(UINT_PTR id) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void OnPaint(QPainter& dc) override;

private:
    void InitGrid();
    void PlaceControls();

    CPageContext& m_context;
    CTBSyncDlg* m_hub; // Not owned.
    CNetDataBLL m_netBll;
    CSysBLL m_sysBll;

    QLabel* m_labelLead;
    QLabel* m_labelCount;
    QLabel* m_labelTail;
    QLabel* m_labelLastSync;
    CSpreadGrid* m_grid;
    CSkinBitmapButton* m_btnSync;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnCloseX;
    CPPToolTip* m_balloon;
};
