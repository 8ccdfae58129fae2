#pragma once

// The question of the close button: hide the program in the tray or exit it, and whether
// to ask again. Its answer is written to AWMain.ini [SYSCONFIG] ExitMode and ExitValue.

#include "WindowMessage.h"

#include <QDialog>

class CGrapRadioBox;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinLabel;
class QImage;
class QPainter;

class CExitConfirmDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    explicit CExitConfirmDlg(QWidget* parent = nullptr);
    ~CExitConfirmDlg() override;

    // Caption, picture and the choices from the settings; DoModal calls it.
    void OnInitDialog();
    int DoModal();
    void OnOK();
    void OnCancel();
    void OnTrayOption();
    void OnExitOption();

    // 0 cancelled, 1 hide in the tray, 2 exit.
    int m_nExitChoice = 0;

    CGrapRadioBox* TrayOption() const { return m_radioTray; }
    CGrapRadioBox* ExitOption() const { return m_radioExit; }
    CSkinBtn* NoReminder() const { return m_chkNoReminder; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }

    static constexpr int Width = 330;
    static constexpr int Height = 212;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintContent(QPainter& dc, const QRect& client);

    CGrapRadioBox* m_radioTray;
    CGrapRadioBox* m_radioExit;
    CSkinBtn* m_chkNoReminder;
    CSkinBitmapButton* m_btnOK;
    CSkinBitmapButton* m_btnCancel;
    CSkinLabel* m_lblQuestion;
    const QImage* m_pInfo = nullptr; // the skin cache's
    bool m_bInitialised = false;
};
