#pragma once

// The page "店铺信息" / "系统设置" of the settings centre: one page in two modes. The shop
// group (name, business mode, industry, address, contact, safety e-mail) and the system
// group (product codes, decimal places, close behaviour, stock warning, price check,
// autostart). One save writes both groups, whatever the mode shown. Only an administrator
// changes anything; the centre disables its save buttons for others.

#include "CString.h"
#include "SysBLL.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QWidget>

#include <functional>

class CGrapChexBox;
class CGrapRadioBox;
class CPageContext;
class CSkinBitmapButton;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;

class CSysSettingDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // mainWindow gets WM_RESTART_REQUEST after a change of industry. Neither is owned.
    CSysSettingDlg(CPageContext& context, QObject* mainWindow, QWidget* parent = nullptr);
    ~CSysSettingDlg() override;

    static constexpr int ShopInfoMode = 0;
    static constexpr int SystemMode = 1;
    void ShowMode(int mode);
    int Mode() const { return m_nMode; }
    // Both groups in one transaction; false (shown, nothing stored) on a failure.
    bool SaveSettings();
    // Writes the autostart entry and AWMain.ini [SYSCONFIG] AutoRun.
    void ApplyAutoRun(BOOL on);
    BOOL IsProdCodeChecked() const;
    // "更改行业".
    void OnChangeIndustry();
    // Runs after a change of industry was stored and the restart requested; the centre
    // closes itself then.
    void SetOnRestart(std::function<void()> onRestart) { m_onRestart = std::move(onRestart); }

    CSkinEdit* ShopNameBox() const { return m_editShopName; }
    CSkinEdit* AddressBox() const { return m_editAddress; }
    CSkinEdit* ContactBox() const { return m_editContact; }
    CSkinEdit* EmailBox() const { return m_editEmail; }
    CGrapRadioBox* WholesaleRadio() const { return m_radioWholesale; }
    CGrapRadioBox* RetailRadio() const { return m_radioRetail; }
    CGrapRadioBox* MixedRadio() const { return m_radioMixed; }
    CSkinLabel* IndustryLabel() const { return m_lblIndustry; }
    CSkinBitmapButton* ChangeIndustryButton() const { return m_btnChangeIndustry; }
    CGrapChexBox* ProdCodeBox() const { return m_chkProdCode; }
    CSkinComboBox* CountDecimalBox() const { return m_cboCountDecimal; }
    CSkinComboBox* PriceDecimalBox() const { return m_cboPriceDecimal; }
    CGrapRadioBox* MinToTrayRadio() const { return m_radioMinToTray; }
    CGrapRadioBox* ExitAppRadio() const { return m_radioExitApp; }
    CGrapChexBox* StockWarningBox() const { return m_chkStockWarning; }
    CGrapChexBox* CheckPriceBox() const { return m_chkCheckPrice; }
    CGrapChexBox* AutoRunBox() const { return m_chkAutoRun; }
    const CString& OperMode() const { return m_strOperMode; }
    int OldCountDecimal() const { return m_nOldCountDecimal; }
    int OldPriceDecimal() const { return m_nOldPriceDecimal; }

    static constexpr const char16_t* kPrintHint = u"设置后显示在打印表头";
    static constexpr const char16_t* kEmailHint = u"设置后可以通过邮箱找回密码";

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();
    void AttachPositions();
    // False (with the refusal shown) for a user who is not an administrator.
    bool RequireAdmin();
    void OnOperModeClicked(CGrapRadioBox* radio);
    void OnCloseModeClicked(CGrapRadioBox* radio);
    void OnCheckClicked(CGrapChexBox* box);
    void OnCountDecimalChanged();
    void OnPriceDecimalChanged();
    int SelectedCount() const;
    int SelectedPrice() const;
    CString CleanBoxText(const CSkinEdit* box, const char16_t* hint) const;
    bool StoreSettings(CString& error);

    CPageContext& m_context;
    QObject* m_pMainWnd; // Not owned.
    CSysBLL m_sysBll;
    std::function<void()> m_onRestart;

    CSkinEdit* m_editShopName;
    CGrapRadioBox* m_radioWholesale;
    CGrapRadioBox* m_radioRetail;
    CGrapRadioBox* m_radioMixed;
    CSkinLabel* m_lblIndustry;
    CSkinBitmapButton* m_btnChangeIndustry;
    CSkinEdit* m_editAddress;
    CSkinEdit* m_editContact;
    CSkinEdit* m_editEmail;
    CGrapChexBox* m_chkProdCode;
    CSkinComboBox* m_cboCountDecimal;
    CSkinComboBox* m_cboPriceDecimal;
    CGrapRadioBox* m_radioMinToTray;
    CGrapRadioBox* m_radioExitApp;
    CGrapChexBox* m_chkStockWarning;
    CGrapChexBox* m_chkCheckPrice;
    CGrapChexBox* m_chkAutoRun;
    QList<QWidget*> m_shopGroup;
    QList<QWidget*> m_systemGroup;

    CString m_strOperMode;
    CString m_strIndustry;
    CString m_strLibraryFlag = u"0";
    int m_nOldCountDecimal = 2;
    int m_nOldPriceDecimal = 2;
    int m_nMode = -1;
    bool m_bLoading = false;
};
