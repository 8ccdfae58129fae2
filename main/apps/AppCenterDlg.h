#pragma once

// The app centre page: the tabs "我的应用" and "应用商店" over the app list. The router
// hands the category it derives from its source as the page's property "category".

#include "CString.h"

#include <QWidget>

class CAppListDlg;
class CPageContext;
class CSkinBtn;
class CSkinEdit;
class QLabel;

class CAppCenterDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMyAppsId = 1530;
    static constexpr int kStoreId = 1531;
    static constexpr int kAllId = 1192;
    static constexpr int kShopId = 1193;
    static constexpr int kReportsId = 1194;
    static constexpr int kToolsId = 1195;
    static constexpr int kSearchId = 2014;
    static constexpr int kKeywordId = 2015;
    static constexpr int kTitleHeight = 43;

    CAppCenterDlg(CPageContext& context, QWidget* parent);

    void OnInitDialog();
    // Marks the category's control and shows its apps.
    void SelectCategory(const CString& category);
    void Search();
    void OnMyApps();
    void OnStore();

    CString Category() const { return m_strCategory; }
    CAppListDlg* List() const { return m_pList; }
    CSkinBtn* MyAppsTab() const { return m_btnMyApps; }
    CSkinBtn* StoreTab() const { return m_btnStore; }
    // The button that shows the category as chosen: a tab or a hidden category button.
    CSkinBtn* MarkedControl(const CString& category) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ClearMarks();
    void Mark(CSkinBtn* button);
    CSkinBtn* MakeButton(int id, const char16_t* text);

    CPageContext& m_context;
    CString m_strCategory;
    CString m_strKeyword;
    CString m_strAppPath;
    CSkinBtn* m_btnMyApps = nullptr;
    CSkinBtn* m_btnStore = nullptr;
    CSkinBtn* m_btnAll = nullptr;
    CSkinBtn* m_btnShop = nullptr;
    CSkinBtn* m_btnReports = nullptr;
    CSkinBtn* m_btnTools = nullptr;
    CSkinBtn* m_btnSearch = nullptr;
    CSkinEdit* m_editKeyword = nullptr;
    QLabel* m_labelType = nullptr;
    CAppListDlg* m_pList = nullptr; // a child: destroyed with the page
};
