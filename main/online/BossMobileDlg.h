#pragma once

// "商铺秘书": the boss mobile number that the shop secretary's daily SMS goes to, kept in
// SysSetting "SysSmsMobile". Saving runs the daily summary step at once.

#include "CString.h"
#include "SysBLL.h"

#include <QDialog>

class CNumberEdit;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinLabel;

class CBossMobileDlg : public QDialog {
    Q_OBJECT
public:
    // Not owned.
    explicit CBossMobileDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CBossMobileDlg() override;

    // "确定" and Enter: checks and stores the number.
    void OnOK();

    CNumberEdit* NumberBox() const { return m_editNumber; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }

    static constexpr int Width = 420;
    static constexpr int Height = 250;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void ShowHint(const CString& text);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CSkinBtn* m_btnHeading;
    CSkinLabel* m_lblNumber;
    CNumberEdit* m_editNumber;
    CSkinLabel* m_lblNotice1;
    CSkinLabel* m_lblNotice2;
    CSkinBitmapButton* m_btnOK;
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnMin;
    CPPToolTip* m_balloon;
};
