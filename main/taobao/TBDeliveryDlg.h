#pragma once

// "确认淘宝发货": the sender's and the receiver's address with region pickers, the
// logistics company and waybill number (or virtual goods) of one shop order. Confirming
// sends the receiver address and the delivery to the bridge, keeps both addresses and
// turns the order into a sales bill; the dialog ends with IDOK only when the bill was made.

#include "CString.h"
#include "WindowMessage.h"

#include <QDialog>

class CPPToolTip;
class CPageContext;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CTBSyncDlg;

class CTBDeliveryDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Control ids of the dialog.
    enum {
        IDC_SELLER_TITLE = 2381,
        IDC_BUYER_TITLE = 2382,
        IDC_LOGISTICS_TITLE = 2383,
        IDC_SENDER_NAME = 2373,
        IDC_SENDER_MOBILE = 2297,
        IDC_SENDER_ZIP = 2370,
        IDC_SELLER_PROVINCE = 2355,
        IDC_SELLER_CITY = 2356,
        IDC_SELLER_DISTRICT = 2357,
        IDC_SELLER_ADDRESS = 2339,
        IDC_RECEIVER_NAME = 2374,
        IDC_RECEIVER_MOBILE = 2298,
        IDC_RECEIVER_ZIP = 2377,
        IDC_BUYER_PROVINCE = 2358,
        IDC_BUYER_CITY = 2359,
        IDC_BUYER_DISTRICT = 2360,
        IDC_BUYER_ADDRESS = 2348,
        IDC_DELIVERY_FORM = 2361,
        IDC_COMPANY = 1491,
        IDC_REFRESH_COMPANIES = 2362,
        IDC_WAYBILL = 2351,
        IDC_CONFIRM = 2080,
        IDC_CANCEL = 1890,
    };

    // Not owned: the context, and the hub through which the bridge account is read (null:
    // nothing is confirmed).
    CTBDeliveryDlg(CPageContext& context, QWidget* parent, CTBSyncDlg* hub, const CString& tid,
                   const CString& shopNick);
    ~CTBDeliveryDlg() override;

    // IDOK when the sales bill was made, else IDCANCEL.
    int DoModal();
    BOOL OnInitDialog();

    void OnConfirm();
    void OnRefreshCompanies();
    void OnSellerProvinceChange();
    void OnSellerCityChange();
    void OnBuyerProvinceChange();
    void OnBuyerCityChange();
    void OnDeliveryFormChange();

    // The control of that id; null for an unknown id.
    QWidget* GetDlgItem(int id) const;
    CSkinComboBox* Combo(int id) const;
    CSkinEdit* Edit(int id) const;
    CSkinBtn* Button(int id) const;
    CPPToolTip* Balloon() const { return m_balloon; }
    // While the company list of the opening is still to be downloaded.
    bool IsOpening() const { return m_bOpening; }

    static constexpr int Width = 740;
    static constexpr int Height = 400;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    // The texts the confirmation works with, read from the controls.
    struct Fields {
        CString senderName, senderMobile, senderPhone, senderZip;
        CString sellerProvince, sellerCity, sellerDistrict, sellerAddress, sellerAreaID;
        CString receiverName, receiverMobile, receiverPhone, receiverZip;
        CString buyerProvince, buyerCity, buyerDistrict, buyerAddress;
        CString deliveryType, companyName, companyCode, waybill;
    };

    void CreateControls();
    void LayoutControls();
    void InitPickers();
    // The regions below the parent id ("1": the provinces), each item carrying its id.
    void FillRegionCombo(CSkinComboBox* combo, const CString& parentID);
    // Selects the first item beginning with the text and runs that level's cascade; false
    // (the selection kept) when no item begins with it.
    bool SelectRegion(CSkinComboBox* combo, const CString& text);
    void LoadCompanyList();
    void LoadReceiverAddr();
    void LoadSenderAddr();
    void RefreshCompanies(bool replace);
    void DownloadCompanies(bool replace);
    void ReadFields();
    bool CheckFields();
    void ShowFieldTip(int id, const CString& text);
    // True when a login exists; otherwise asks (with that button set) and, on 1, opens the
    // login and ends the dialog as cancelled.
    bool CheckSession(const CString& text, int buttonSet);
    bool UpdateReceiverAddrOnline();
    bool SendDelivery();
    void CreateSaleBill();

    CPageContext& m_context;
    CTBSyncDlg* m_hub; // Not owned; may be null.
    CString m_strTid;
    CString m_strShopNick;
    Fields m_fields;
    CPPToolTip* m_balloon = nullptr;
    bool m_bInitialised = false;
    bool m_bClosing = false;
    bool m_bOpening = false;
};
