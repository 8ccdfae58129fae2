#pragma once

// The login to the Taobao bridge: seller name, AppKey and AppSecret, remembered in
// AWMain.ini [TBLogin] (the AppSecret sealed for the user). A login hands the bridge account
// to the hub and runs its pending action from within the hidden dialog.

#include "CString.h"
#include "WindowMessage.h"

#include <QDialog>

class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CTBSyncDlg;
class QKeyEvent;

class CTBLoginDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    CTBLoginDlg(CTBSyncDlg* hub, int action, QWidget* parent = nullptr);
    ~CTBLoginDlg() override;

    // "确定" and Enter: checks and saves the three values, then starts timer 10.
    void OnConfirm();
    // Timer 10: stops it and logs in.
    void OnTimer(UINT_PTR id) override;
    // The login request and its outcome.
    void GenerateKey();
    // "此处查看帮助": the help page of the setting TBLoginHelpUrl.
    void OnHelp();

    CSkinEdit* NickEdit() const { return m_editNick; }
    CSkinEdit* AppKeyEdit() const { return m_editAppKey; }
    CSkinEdit* AppSecretEdit() const { return m_editAppSecret; }
    CSkinBtn* ConfirmButton() const { return m_btnConfirm; }
    CSkinBtn* HelpLink() const { return m_btnHelp; }
    CSkinLabel* StatusText() const { return m_lblStatus; }
    int PendingAction() const { return m_nAction; }

    static constexpr UINT_PTR kLoginTimer = 10;
    static constexpr int Width = 330;
    static constexpr int Height = 175;
    // Each setting is read into a buffer of this many characters, its zero included.
    static constexpr int kSettingBuffer = 100;
    static constexpr const char16_t* kSection = u"TBLogin";

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void LoadSettings();
    void SaveSettings();
    void ShowConnectFailure();

    CTBSyncDlg* m_pHub;
    int m_nAction;
    CString m_strNick;
    CString m_strAppKey;
    CString m_strAppSecret;
    CString m_strAccount;
    CSkinLabel* m_lblNick;
    CSkinLabel* m_lblAppKey;
    CSkinLabel* m_lblAppSecret;
    CSkinEdit* m_editNick;
    CSkinEdit* m_editAppKey;
    CSkinEdit* m_editAppSecret;
    CSkinBtn* m_btnConfirm;
    CSkinLabel* m_lblStatus;
    CSkinLabel* m_lblHelpText;
    CSkinBtn* m_btnHelp;
};
