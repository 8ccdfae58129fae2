// The price look-up page: its controls, the search and the query of one page of rows.

#include "PriceQueryDlg.h"

#include "ColorRef.h"
#include "CppSQLite3.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdQuickEditDlg.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinPaint.h"
#include "SysBLL.h"
#include "Util.h"
#include "WindowTimer.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

namespace {

constexpr const char16_t* kCaption = u"价格查询";
constexpr const char16_t* kSearchHint = u"输入货品或拼音首字母";

// The wait cursor for the life of one query.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the override cursor once more than it was set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The path has to begin with a backslash, because no separator is added between the two parts.
CString SkinPath(const char16_t* path) {
    return CSkinPaint::GetAppPath() + path;
}

// Creates a hidden label owned by the parent and named after its id: 1710 becomes "IDC_1710".
QLabel* MakeStatic(QWidget* parent, int id) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("IDC_%1").arg(id));
    label->setFont(SkinFontNormal());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(RGB(0x3C, 0x3C, 0x3C)));
    label->setPalette(palette);
    label->hide();
    return label;
}

CSkinBtn* MakeButton(QWidget* parent, int id, const char16_t* normal, const char16_t* hot,
                     const char16_t* pressed, const char16_t* disabled) {
    auto* button = new CSkinBtn(parent);
    button->setObjectName(QStringLiteral("IDC_%1").arg(id));
    button->SetBitmaps(SkinPath(normal), SkinPath(hot), SkinPath(pressed), SkinPath(disabled));
    button->setFocusPolicy(Qt::StrongFocus);
    button->hide();
    return button;
}

} // namespace

CPriceQueryDlg::CPriceQueryDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context) {}

CPriceQueryDlg::~CPriceQueryDlg() {
    // The open editor is deleted while the page's members still exist; with none open this deletes
    // null. One already given to deleteLater has left m_pEditor and is still a child of the page.
    delete m_pEditor.data();
}

// Has to run before a search or any mouse handling, since the constructor creates none of the
// controls that those use.
bool CPriceQueryDlg::OnInitDialog() {
    setAttribute(Qt::WA_OpaquePaintEvent); // the page paints every pixel itself
    // Without tracking, move events arrive only while a button is held, and the hover button would
    // not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_bmpTitle = CSkinPaint::LoadImageAsBitmap(SkinPath(u"\\Skin2\\childtitle.bmp"));

    m_staticNotFound1 = MakeStatic(this, 1710);
    m_staticNotFound1->setFont(SkinFont(12, 700));
    m_staticNotFound2 = MakeStatic(this, 1626);
    m_staticNotFound3 = MakeStatic(this, 1627);
    m_staticSummary = MakeStatic(this, 1578);
    m_btnInfo = MakeButton(this, 1625, u"\\Skin2\\info.bmp", u"\\Skin2\\info.bmp",
                           u"\\Skin2\\info.bmp", u"\\Skin2\\info.bmp");
    m_btnInfo->SetBtnCursor(nullptr);
    m_btnInfo->setFocusPolicy(Qt::NoFocus);

    m_btnModify = MakeButton(this, 1577, u"\\Skin2\\dialog\\btn_l_normal.bmp",
                             u"\\Skin2\\dialog\\btn_l_on.bmp", u"\\Skin2\\dialog\\btn_l_press.bmp",
                             u"\\Skin2\\dialog\\btn_l_disable.bmp");
    connect(m_btnModify, &QPushButton::clicked, this, &CPriceQueryDlg::OnModify);

    m_btnPrev = MakeButton(this, 1602, u"\\Skin2\\prev_normal.bmp", u"\\Skin2\\prev_on.bmp",
                           u"\\Skin2\\prev_on.bmp", u"\\Skin2\\prev_normal.bmp");
    connect(m_btnPrev, &QPushButton::clicked, this, [this] { OnPagerButton(0); });
    // The array order gives the pager position, not the id: index 4 is 1608 and index 5 is 1607.
    // Keep that order when ids change.
    static const int pageIds[PriceQueryPager::kPositions] = {1603, 1604, 1605, 1606, 1608,
                                                             1607, 1609, 1610, 1611, 1612};
    for (int i = 0; i < PriceQueryPager::kPositions; ++i) {
        m_btnPages[i] =
            MakeButton(this, pageIds[i], u"\\Skin2\\page_normal.bmp", u"\\Skin2\\page_on.bmp",
                       u"\\Skin2\\page_on.bmp", u"\\Skin2\\page_normal.bmp");
        // The index is captured by value and shifted by one, because position 0 is the "<<"
        // button: index 0 reports 1 and index 9 reports 10.
        connect(m_btnPages[i], &QPushButton::clicked, this, [this, i] { OnPagerButton(i + 1); });
    }
    m_btnNext = MakeButton(this, 1613, u"\\Skin2\\next_normal.bmp", u"\\Skin2\\next_on.bmp",
                           u"\\Skin2\\next_on.bmp", u"\\Skin2\\next_normal.bmp");
    connect(m_btnNext, &QPushButton::clicked, this,
            [this] { OnPagerButton(PriceQueryPager::kPositions + 1); });

    m_tipA = new CPPToolTip(this);
    // Both tips report a clicked link to OnMessage through this message.
    m_tipA->SetNotifyWindow(this, WM_TOOLTIP_LINK);
    m_tipB = new CPPToolTip(this);
    m_tipB->SetNotifyWindow(this, WM_TOOLTIP_LINK);
    m_tipB->SetAutoHideTime(3000);

    // Enter on a button of the page runs it, as the page's own keys do.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // This has to follow the creation of all the page's buttons. The editor is created later,
        // in OnModify, so its children are not covered.
        button->installEventFilter(this);
    }
    return true;
}

QString CPriceQueryDlg::SearchText() const {
    return QStringOf(m_strKeyword);
}

void CPriceQueryDlg::SetSearchText(const QString& text) {
    m_strKeyword = CStringOf(text);
}

int CPriceQueryDlg::PageSizeFor(int clientHeight) {
    // A height of 600 gives 502 / 24 = 20 whole rows. A height of 100 gives 0, and a page not yet
    // laid out may give a negative number; both become 1, so a query never asks for an empty page.
    const int size = (clientHeight - 98) / kRowHeight;
    return size < 1 ? 1 : size;
}

void CPriceQueryDlg::OnButtonSearch() {
    // The hint text may arrive as the keyword when nothing was typed; it then counts as an empty
    // search.
    if (m_strKeyword == kSearchHint) {
        m_strKeyword.Empty();
    }
    // Stays set from the first search on; until then mousePressEvent selects nothing.
    m_nSearched = 1;
    RunSearch();
    m_context.ClearSearchDropList();
    update();
    LayoutControls();
}

void CPriceQueryDlg::RunSearch() {
    // Everything tied to the old rows is dropped before the query: the pager position, the
    // selected and hovered slots, the button and the editor. Kept indexes would point at different
    // products.
    m_pager.Reset();
    m_nSelectedRow = -1;
    m_nLastHoverRow = -1;
    m_btnModify->hide();
    DestroyEditor();
    // Taken from the current height for each search; OnPagerButton goes on with the stored size.
    m_nPageSize = PageSizeFor(height());
    QueryPage();
    // A failed query also leaves no rows, but it has shown its own message, so the not-found text
    // is held back.
    ShowNotFound(m_rows.empty() && !m_bQueryFailed);
    UpdatePager();
    update();
    // OnTimer ends this timer at its first tick, then enables hovering and may show the
    // double-click hint.
    SetTimer(this, kHintTimer, 100);
}

void CPriceQueryDlg::QueryPage() {
    WaitCursor wait;
    m_rows.clear();
    m_bQueryFailed = false;
    CProductsBLL products;
    try {
        CppSQLite3Query query =
            products.GetProductByPage(m_context.m_db, m_strKeyword, m_nPageSize, m_lTotal,
                                      m_pager.page, m_pager.pageCount, true, false);
        bool limitErrorShown = false;
        for (; !query.eof(); query.nextRow()) {
            CString high;
            CString low;
            // A failure here is caught inside the call, so the product is still listed, with empty
            // limits.
            GetStockLimits(query.getIntField(u"ProductID"), high, low, limitErrorShown);
            m_rows.push_back(MakePriceQueryRow(query, m_context.m_nCountDecimal,
                                               m_context.m_nPriceDecimal, high, low, m_strKeyword));
        }
    } catch (const CppSQLite3Exception& e) {
        // The page stays as it is, empty; the next search tries again.
        m_rows.clear();
        // The exception may come after some rows were read, so rows, total and pager are reset
        // together rather than showing part of a page.
        m_lTotal = 0;
        m_pager.Reset();
        m_bQueryFailed = true;
        ShowMsgBox(kCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
    CSysBLL::GetSafeString(m_strKeyword);
    // Only the rows of this page are sorted. Without a keyword they stay in the order the query
    // gave.
    if (!m_strKeyword.IsEmpty()) {
        SortPriceRows(m_rows);
    }
    if (m_nSelectedRow >= static_cast<int>(m_rows.size())) {
        m_nSelectedRow = -1;
    }
}

void CPriceQueryDlg::GetStockLimits(int productID, CString& high, CString& low, bool& errorShown) {
    // Cleared first, so a product without a stock record, or a failed read, gives empty texts
    // instead of the previous row's limits.
    high.Empty();
    low.Empty();
    CProductsBLL products;
    try {
        CppSQLite3Query stock = products.GetStockProducts(m_context.m_db, productID);
        if (!stock.eof()) {
            high =
                CUtil::FormatDecimal(stock.getFloatField(u"HighLimit"), m_context.m_nCountDecimal);
            low = CUtil::FormatDecimal(stock.getFloatField(u"LowLimit"), m_context.m_nCountDecimal);
        }
    } catch (const CppSQLite3Exception& e) {
        // Once per query: the other rows would fail the same way.
        if (!errorShown) {
            errorShown = true;
            ShowMsgBox(kCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        }
    }
}

void CPriceQueryDlg::RefreshRow(int productID) {
    CProductsBLL products;
    try {
        CppSQLite3Query query = products.GetProductsByID(m_context.m_db, productID);
        // A product that no longer exists leaves its old row on the page; OnModify reports it when
        // the row is opened.
        if (query.eof()) {
            return;
        }
        CString high;
        CString low;
        bool errorShown = false;
        GetStockLimits(productID, high, low, errorShown);
        PriceQueryRow fresh = MakePriceQueryRow(query, m_context.m_nCountDecimal,
                                                m_context.m_nPriceDecimal, high, low, m_strKeyword);
        // Looked up by id, not by the selected slot; if the product is not on this page, nothing
        // changes.
        for (PriceQueryRow& row : m_rows) {
            if (row.ProductId() == productID) {
                row = fresh;
                break;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(kCaption, e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    }
}

void CPriceQueryDlg::ShowNotFound(bool show) {
    CString keyword = m_strKeyword;
    // Twelve characters are shown whole; thirteen are cut to ten plus the dots.
    if (keyword.GetLength() > 12) {
        keyword = keyword.Left(10) + u"...";
    }
    CString line;
    line.Format(u"很抱歉，没有查到“%s”的价格", keyword.GetString());
    m_staticNotFound1->setText(QStringOf(line));
    m_staticNotFound2->setText(QStringLiteral("建议：1、请检查您录入的货品名称是否正确；"));
    line.Format(u"　　　2、请先把 “%s” 添加到货品资料。", keyword.GetString());
    m_staticNotFound3->setText(QStringOf(line));
    m_staticSummary->clear();
    m_staticNotFound1->setVisible(show);
    m_staticNotFound2->setVisible(show);
    m_staticNotFound3->setVisible(show);
    m_btnInfo->setVisible(show);
}

void CPriceQueryDlg::OnProductEdited(int productID) {
    DestroyEditor();
    m_btnModify->hide();
    // The editor is closed in either case, but without a valid id there is no row to read again.
    if (productID > 0) {
        RefreshRow(productID);
        update();
    }
}

void CPriceQueryDlg::DestroyEditor() {
    if (CProdQuickEditDlg* editor = m_pEditor.data()) {
        // Cleared before the delayed delete, because mouseMoveEvent and OnModify test this
        // pointer. Otherwise they would take the hidden editor for an open one until the event
        // loop deletes it.
        m_pEditor.clear();
        editor->hide();
        // Later: this may run inside the editor's own save handler.
        editor->deleteLater();
    }
}

void CPriceQueryDlg::HideTooltips() {
    m_tipA->HideHint();
    m_tipB->HideHint();
}

void CPriceQueryDlg::CloseDropDown() {
    DestroyEditor();
}

void CPriceQueryDlg::closeEvent(QCloseEvent* event) {
    m_bmpTitle = QImage();
    DestroyEditor();
    CFunctionPage::closeEvent(event);
}
