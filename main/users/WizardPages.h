#pragma once

// The four pages of the first-run wizard. Each stores its own answers in the account set
// when the wizard leaves it forwards (CheckAndSave); a refusal keeps the wizard on it.

#include "CString.h"
#include "SysBLL.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QWidget>

class CGrapRadioBox;
class CPPToolTip;
class CPageContext;
class CSkinComboBox;
class CSkinEdit;
class CSkinLabel;
class QPlainTextEdit;

class CWizardPage : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned.
    CWizardPage(CPageContext& context, QWidget* wizard);
    // TRUE to move on; the answers are stored by then.
    virtual BOOL CheckAndSave() = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A caption of the pages: right-aligned, weight 600, black.
    CSkinLabel* MakeCaption(const char* text);
    CSkinLabel* MakeText(const char* text);

    CPageContext& m_context;
    CSysBLL m_sysBll;
    QWidget* m_pWizard; // Not owned.
};

// Step 1: business mode and web shop.
class CWizardModePage : public CWizardPage {
    Q_OBJECT
public:
    CWizardModePage(CPageContext& context, QWidget* wizard);
    BOOL CheckAndSave() override;

    CGrapRadioBox* ModeRadio(int index) const { return m_radioMode[index]; }
    CGrapRadioBox* ShopRadio(int index) const { return m_radioShop[index]; }

private:
    void OnRadio(CGrapRadioBox* radio, CGrapRadioBox* const* group, int count);

    CGrapRadioBox* m_radioMode[3]; // 批发, 零售, 批零兼营
    CGrapRadioBox* m_radioShop[2]; // 我有网店, 我没有网店
};

// Step 2: the industry, one of the top-level product types.
class CWizardIndustryPage : public CWizardPage {
    Q_OBJECT
public:
    CWizardIndustryPage(CPageContext& context, QWidget* wizard);
    BOOL CheckAndSave() override;

    CSkinComboBox* IndustryList() const { return m_cboIndustry; }
    QPlainTextEdit* CategoryText() const { return m_txtCategories; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kCategoryBoxHeight = 120;
    static constexpr int kCategoryBoxGap = 4; // above the page's bottom
    void OnSelChange();
    void FitCategoryBox();

    CSkinComboBox* m_cboIndustry;
    QPlainTextEdit* m_txtCategories;
};

// Step 3: never shown; stores the standard accounting mode.
class CWizardAccountPage : public CWizardPage {
    Q_OBJECT
public:
    CWizardAccountPage(CPageContext& context, QWidget* wizard);
    BOOL CheckAndSave() override;
};

// Step 4: the shop's name, contact, address and the safety e-mail.
class CWizardShopInfoPage : public CWizardPage {
    Q_OBJECT
public:
    CWizardShopInfoPage(CPageContext& context, QWidget* wizard);
    BOOL CheckAndSave() override;

    CSkinEdit* ShopNameBox() const { return m_editShopName; }
    CSkinEdit* ContactBox() const { return m_editContact; }
    CSkinEdit* AddressBox() const { return m_editAddress; }
    CSkinEdit* EmailBox() const { return m_editEmail; }
    CPPToolTip* Balloon() const { return m_balloon; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
    void ShowHint(CSkinEdit* box, const CString& text);
    // Alt+O and Alt+B are the wizard's 确定 and 上一步 while an edit of the page has the focus.
    bool RunWizardKey(QEvent* event);
    CString BoxText(const CSkinEdit* box) const;

    CSkinLabel* m_lblTop;
    CSkinLabel* m_lblMail;
    CSkinLabel* m_lblCaption[4];
    CSkinEdit* m_editShopName;
    CSkinEdit* m_editContact;
    CSkinEdit* m_editAddress;
    CSkinEdit* m_editEmail;
    CPPToolTip* m_balloon;
};
