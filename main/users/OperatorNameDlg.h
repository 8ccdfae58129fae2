#pragma once

// The small modal dialog that adds an operator: one name, cleaned and checked, stored as a
// user without password and without administrator rights.

#include "CString.h"
#include "SysBLL.h"
#include "WindowMessage.h"

#include <QDialog>

class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinEdit;
class CSkinLabel;

class COperatorNameDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    explicit COperatorNameDlg(CPageContext& context, QWidget* parent = nullptr);
    ~COperatorNameDlg() override;

    CString m_strCaption; // window title
    CString m_strName;    // in: shown in the name box; out after IDOK: the name stored

    // Sets the title and the name from the members; the opener calls it before exec().
    void OnInitDialog();
    void SaveName();

    CSkinEdit* NameBox() const { return m_editName; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CPPToolTip* Balloon() const { return m_balloon; }

    static constexpr int MaxNameLength = 15;
    static constexpr int Width = 300;
    static constexpr int Height = 135;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowHint(const CString& text);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSkinLabel* m_lblName;
    CSkinLabel* m_lblMark;
    CSkinEdit* m_editName;
    CSkinBitmapButton* m_btnOK;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_balloon;
    bool m_bInitialised = false;
};
