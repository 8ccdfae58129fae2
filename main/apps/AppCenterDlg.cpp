#include "AppCenterDlg.h"

#include "AppListDlg.h"
#include "ColorRef.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "SysBLL.h"

#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

CAppCenterDlg::CAppCenterDlg(CPageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("CAppCenterDlg"));
    setFocusPolicy(Qt::ClickFocus);
    resize(575, 333);
}

CSkinBtn* CAppCenterDlg::MakeButton(int id, const char16_t* text) {
    auto* button = new CSkinBtn(this);
    button->setProperty("controlId", id);
    button->setText(QStringOf(CString(text)));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void CAppCenterDlg::OnInitDialog() {
    m_strAppPath = CSkinPaint::GetAppPath();
    m_btnMyApps = MakeButton(kMyAppsId, u"我的应用");
    m_btnStore = MakeButton(kStoreId, u"应用商店");
    m_btnAll = MakeButton(kAllId, u"全部应用");
    m_btnShop = MakeButton(kShopId, u"店辅管理");
    m_btnReports = MakeButton(kReportsId, u"经营报告");
    m_btnTools = MakeButton(kToolsId, u"常用工具");
    m_btnSearch = MakeButton(kSearchId, u"");
    m_btnSearch->SetToolTipText(u"查找应用");
    const CString search = m_strAppPath + u"\\Skin2\\seach_price.bmp";
    m_btnSearch->SetBitmaps(search, search, search, search);
    m_editKeyword = new CSkinEdit(this);
    m_editKeyword->setProperty("controlId", kKeywordId);
    m_editKeyword->setFont(SkinFontNormal());
    m_labelType = new QLabel(QStringOf(CString(u"类  型:")), this);
    m_labelType->setFont(SkinFontNormal());
    // Nothing offers the categories or the search: they stay hidden.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_btnAll, m_btnShop, m_btnReports, m_btnTools, m_btnSearch,
                                         m_editKeyword, m_labelType}) {
        hidden->hide();
    }
    m_btnMyApps->setGeometry(80, 0, 63, 35);
    m_btnStore->setGeometry(150, 0, 63, 35);
    connect(m_btnMyApps, &QPushButton::clicked, this, [this] { OnMyApps(); });
    connect(m_btnStore, &QPushButton::clicked, this, [this] { OnStore(); });
    connect(m_btnSearch, &QPushButton::clicked, this, [this] { Search(); });
    m_pList = new CAppListDlg(m_context, this);
    m_pList->OnInitDialog();
    m_pList->show();
    resizeEvent(nullptr);
    const QVariant category = property("category");
    if (category.isValid()) {
        SelectCategory(CStringOf(category.toString()));
    }
}

CSkinBtn* CAppCenterDlg::MarkedControl(const CString& category) const {
    if (category.IsEmpty()) {
        return m_btnStore;
    }
    if (category == u"4" || category == u"3") {
        return m_btnMyApps;
    }
    if (category == u"2") {
        return m_btnReports;
    }
    return m_btnShop;
}

void CAppCenterDlg::ClearMarks() {
    for (CSkinBtn* button :
         {m_btnMyApps, m_btnStore, m_btnAll, m_btnShop, m_btnReports, m_btnTools}) {
        button->SetBitmaps(u"", u"", u"", u"");
        button->update();
    }
}

void CAppCenterDlg::Mark(CSkinBtn* button) {
    // The skin's "normal" tab picture is all key colour: the chosen tab wears its lit
    // picture in every state, so that one tab always shows as chosen.
    const CString chosen = m_strAppPath + u"\\Skin2\\app_btn_on.bmp";
    button->SetBitmaps(chosen, chosen, chosen, chosen);
    button->update();
}

void CAppCenterDlg::SelectCategory(const CString& category) {
    if (m_pList == nullptr) {
        return;
    }
    m_strCategory = category;
    ClearMarks();
    m_pList->SetFilter(category, u"");
    CSkinBtn* marked = MarkedControl(category);
    Mark(marked);
    // A category of the store is chosen by a hidden button: the store's tab shows it.
    if (marked != m_btnMyApps && marked != m_btnStore) {
        Mark(m_btnStore);
    }
}

void CAppCenterDlg::Search() {
    CString keyword = CStringOf(m_editKeyword->text());
    CSysBLL::GetSafeString(keyword);
    m_strKeyword = keyword;
    m_pList->SetFilter(m_strCategory, keyword);
}

void CAppCenterDlg::OnMyApps() {
    if (m_strCategory == u"4") {
        return;
    }
    ClearMarks();
    m_editKeyword->clear();
    Mark(m_btnMyApps);
    m_strCategory = u"4";
    Search();
}

void CAppCenterDlg::OnStore() {
    ClearMarks();
    m_editKeyword->clear();
    Mark(m_btnStore);
    m_strCategory.Empty();
    Search();
}

bool CAppCenterDlg::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "category") {
        const QVariant category = property("category");
        if (category.isValid()) {
            SelectCategory(CStringOf(category.toString()));
        }
        return true;
    }
    return QWidget::event(event);
}

void CAppCenterDlg::paintEvent(QPaintEvent*) {
    if (m_editKeyword != nullptr) {
        const int right = width() - 40;
        m_editKeyword->setGeometry(right - 120, 12, 120, 16);
        m_btnSearch->setGeometry(right, 12, 22, 21);
    }
    QImage memory(size(), QImage::Format_RGB32);
    {
        QPainter dc(&memory);
        dc.fillRect(memory.rect(), Qt::white);
        if (const QImage* title =
                CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\childtitle.bmp")) {
            CSkinPaint::DrawBitmapHorz3Alpha(dc, *title, QRect(0, 0, width(), kTitleHeight),
                                             RGB(255, 0, 255), 255, 4);
        }
    }
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

void CAppCenterDlg::resizeEvent(QResizeEvent*) {
    if (m_btnSearch == nullptr || isMinimized()) {
        return;
    }
    m_pList->setGeometry(0, kTitleHeight, width(), std::max(0, height() - kTitleHeight));
}

void CAppCenterDlg::wheelEvent(QWheelEvent* event) {
    // The next wheel messages go to the list.
    if (m_pList != nullptr) {
        m_pList->setFocus();
    }
    event->accept();
}

void CAppCenterDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
