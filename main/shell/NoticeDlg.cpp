#include "NoticeDlg.h"

#include "AWMainDlg.h"
#include "CommonTool.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "Util.h"
#include "WindowTimer.h"
#include "WndSkin.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

QObject* g_messageTarget = nullptr;
bool g_messageTargetSet = false;
CNoticeDlg::CursorSource g_cursorSource;

QObject* MessageTarget() {
    return g_messageTargetSet ? g_messageTarget : static_cast<QObject*>(g_pMainDlg);
}

CString UpgradeTitle() {
    return CString(u"Lumaro") + u"升级提醒";
}

constexpr COLORREF kTextColor = RGB(40, 50, 100);
constexpr int kFadeMs = 1000;

} // namespace

CNoticeDlg::CNoticeDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(SkinFont(12, 400));
    setMouseTracking(true);
    resize(DefaultWidth, DefaultHeight);
    m_btnAction = new CSkinBtn(this);
    m_btnDetail = new CSkinBtn(this);
    m_btnPrev = new CSkinBtn(this);
    m_btnPage = new CSkinBtn(this);
    m_btnNext = new CSkinBtn(this);
    m_btnAction->setText(QStringLiteral("不再提醒"));
    m_btnDetail->setText(QStringLiteral("详情"));
    // A label: it shows the page, nothing to press.
    m_btnPage->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (CSkinBtn* button : {m_btnAction, m_btnDetail, m_btnPrev, m_btnPage, m_btnNext}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_btnAction, &QPushButton::clicked, this, [this]() { OnButtonAction(); });
    connect(m_btnDetail, &QPushButton::clicked, this, [this]() { OnButtonDetail(); });
    connect(m_btnPrev, &QPushButton::clicked, this, [this]() { OnButtonPrev(); });
    connect(m_btnNext, &QPushButton::clicked, this, [this]() { OnButtonNext(); });
    PlaceControls();
}

CNoticeDlg::~CNoticeDlg() {
    if (g_pMainDlg != nullptr && !m_bDestroyed) {
        g_pMainDlg->RemoveNoticeWnd(this);
        g_pMainDlg->PositionNoticeWnds();
    }
}

void CNoticeDlg::SetMessageTarget(QObject* target) {
    g_messageTarget = target;
    g_messageTargetSet = target != nullptr;
}

void CNoticeDlg::SetCursorSource(CursorSource source) {
    g_cursorSource = std::move(source);
}

bool CNoticeDlg::OnInitDialog() {
    setWindowTitle(QStringOf(m_strTitle));
    if (g_pMainDlg != nullptr) {
        g_pMainDlg->m_arrNoticeWnds.emplace_back(this);
    }
    m_btnPrev->SetBitmaps(u"\\Skin2\\tab_leftbtn_normal.png", u"\\Skin2\\tab_leftbtn_normal.png",
                          u"\\Skin2\\tab_leftbtn_normal.png", u"\\Skin2\\tab_leftbtn_normal.png");
    m_btnNext->SetBitmaps(u"\\Skin2\\tab_rightbtn_normal.png", u"\\Skin2\\tab_rightbtn_normal.png",
                          u"\\Skin2\\tab_rightbtn_normal.png", u"\\Skin2\\tab_rightbtn_normal.png");
    for (CSkinBtn* button : {m_btnAction, m_btnDetail}) {
        button->SetBitmaps(u"\\Skin2\\btns_normal.bmp", u"\\Skin2\\btns_on.bmp",
                           u"\\Skin2\\btns_press.bmp", u"\\Skin2\\btns_disable.bmp");
    }
    const int count = m_arrTexts.GetSize();
    bool paging = false;
    if (m_strTitle == UpgradeTitle()) {
        m_nKind = KindUpgrade;
        m_btnAction->setText(QStringLiteral("我要升级"));
        m_btnDetail->setText(QStringLiteral("取消"));
    } else if (m_strTitle == u"库存预警提醒") {
        m_nKind = KindStock;
        m_btnAction->setText(QStringLiteral("查看详细"));
        m_btnDetail->setText(QStringLiteral("取消"));
    } else if (count <= 1) {
        m_nKind = KindMemo;
        m_btnAction->setText(QStringLiteral("忽略"));
        m_btnDetail->setText(QStringLiteral("查看详情"));
    } else {
        m_nKind = KindMemo;
        m_btnAction->setText(QStringLiteral("忽略全部"));
        m_btnDetail->setText(QStringLiteral("查看全部"));
        paging = true;
        CString label;
        label.Format(u"%d/%d", 1, count);
        m_btnPage->setText(QStringOf(label));
        m_btnPrev->setEnabled(false);
        m_btnNext->setEnabled(true);
    }
    m_btnPrev->setVisible(paging);
    m_btnPage->setVisible(paging);
    m_btnNext->setVisible(paging);
    if (m_bAutoClose) {
        SetTimer(this, CloseTimer, m_nDelay);
    }
    // The frame's own close button would leave the answer unsaid; the two buttons close.
    AttachWindowSkin(this, TRUE, TRUE);
    PlaceControls();
    if (g_pMainDlg != nullptr) {
        g_pMainDlg->PositionNoticeWnds();
    }
    return true;
}

void CNoticeDlg::PlaceControls() {
    const int w = width();
    const int h = height();
    const int y = h - 30;
    m_btnAction->setGeometry(10, y, 70, 22);
    m_btnDetail->setGeometry(w - 80, y, 70, 22);
    const int middle = w / 2;
    m_btnPrev->setGeometry(middle - 34, y + 3, 16, 16);
    m_btnPage->setGeometry(middle - 17, y, 34, 22);
    m_btnNext->setGeometry(middle + 18, y + 3, 16, 16);
}

void CNoticeDlg::DestroyWindow() {
    if (m_bDestroyed) {
        return;
    }
    m_bDestroyed = true;
    KillTimer(this, CloseTimer);
    hide();
    if (g_pMainDlg != nullptr) {
        g_pMainDlg->RemoveNoticeWnd(this);
        g_pMainDlg->PositionNoticeWnds();
    }
    deleteLater();
}

void CNoticeDlg::reject() {
    DestroyWindow();
}

void CNoticeDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    DestroyWindow();
}

bool CNoticeDlg::CursorInside() const {
    const QPoint cursor = g_cursorSource ? g_cursorSource() : QCursor::pos();
    return frameGeometry().contains(cursor);
}

void CNoticeDlg::OnTimer(UINT_PTR id) {
    if (id != CloseTimer) {
        return;
    }
    KillTimer(this, CloseTimer);
    if (CursorInside()) {
        m_bClosePending = TRUE;
    } else {
        DestroyWindow();
    }
}

void CNoticeDlg::mouseMoveEvent(QMouseEvent* event) {
    m_bTracking = TRUE;
    CMessageWindow<QDialog>::mouseMoveEvent(event);
}

void CNoticeDlg::leaveEvent(QEvent* event) {
    m_bTracking = FALSE;
    CMessageWindow<QDialog>::leaveEvent(event);
    if (m_bClosePending && !CursorInside()) {
        DestroyWindow();
    }
}

bool CNoticeDlg::ReadMemoPieces(int& memoId) {
    CStringArray pieces;
    CUtil::SplitString(m_strText, u'~', pieces);
    if (pieces.GetSize() < 3) {
        return false;
    }
    memoId = std::atoi(pieces.GetAt(0).ToUtf8().c_str());
    m_strMemoTime = pieces.GetAt(2);
    return true;
}

void CNoticeDlg::PostMemoAnswer(WPARAM single, WPARAM all) {
    int memoId = 0;
    if (m_arrTexts.IsEmpty() || !ReadMemoPieces(memoId)) {
        return;
    }
    // The time text travels inside the message: this pop-up is gone when it arrives.
    if (m_arrTexts.GetSize() == 1) {
        PostMessage(MessageTarget(), WM_REMINDER_ACTION, single, static_cast<LPARAM>(memoId));
    } else {
        PostMessageText(MessageTarget(), WM_REMINDER_ACTION, all, m_strMemoTime);
    }
    DestroyWindow();
}

void CNoticeDlg::OnButtonAction() {
    switch (m_nKind) {
    case KindUpgrade:
        PostMessageTexts(MessageTarget(), WM_UPGRADE_PROMPT, u"升级提示", u"");
        DestroyWindow();
        break;
    case KindStock:
        PostMessage(MessageTarget(), WM_OPEN_STOCK_WARNING, 0, 0);
        DestroyWindow();
        break;
    default:
        PostMemoAnswer(1, 2);
        break;
    }
}

void CNoticeDlg::OnButtonDetail() {
    if (m_nKind == KindUpgrade || m_nKind == KindStock) {
        KillTimer(this, CloseTimer);
        m_btnAction->setEnabled(false);
        m_btnDetail->setEnabled(false);
        CCommonTool::AnimateWindowDyn(this, kFadeMs, AW_HIDE | AW_BLEND);
        QTimer::singleShot(kFadeMs, this, [this]() { DestroyWindow(); });
        return;
    }
    PostMemoAnswer(3, 4);
}

void CNoticeDlg::ShowPage(int page) {
    m_strText = m_arrTexts.GetAt(page - 1);
    CString label;
    label.Format(u"%d/%d", page, m_arrTexts.GetSize());
    m_btnPage->setText(QStringOf(label));
    repaint();
}

void CNoticeDlg::OnButtonPrev() {
    if (m_arrTexts.IsEmpty()) {
        return;
    }
    if (m_nPage - 1 <= 0) {
        m_nPage = 1;
        m_btnPrev->setEnabled(false);
        return;
    }
    --m_nPage;
    ShowPage(m_nPage);
    m_btnNext->setEnabled(true);
    m_btnPrev->setEnabled(m_nPage != 1);
}

void CNoticeDlg::OnButtonNext() {
    const int count = m_arrTexts.GetSize();
    if (count == 0) {
        return;
    }
    if (m_nPage >= count) {
        m_nPage = count;
        m_btnNext->setEnabled(false);
        return;
    }
    ++m_nPage;
    ShowPage(m_nPage);
    m_btnNext->setEnabled(m_nPage < count);
    m_btnPrev->setEnabled(true);
}

CString CNoticeDlg::ShownText() const {
    if (m_nKind != KindMemo) {
        return m_strText;
    }
    CStringArray pieces;
    CUtil::SplitString(m_strText, u'~', pieces);
    return pieces.GetSize() >= 2 ? pieces.GetAt(1) : m_strText;
}

LRESULT CNoticeDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SKIN_PAINTCONTENT && wParam != 0 && lParam != 0) {
        OnDrawContent(*reinterpret_cast<QPainter*>(wParam),
                      *reinterpret_cast<const QRect*>(lParam));
        return 1;
    }
    return 0;
}

void CNoticeDlg::OnDrawContent(QPainter& dc, const QRect& content) {
    if (windowTitle().isEmpty()) {
        return;
    }
    const QFont oldFont = dc.font();
    dc.setFont(SkinFont(13, 400)); // 宋体 10 pt
    dc.setPen(ToQColor(kTextColor));
    dc.setBackgroundMode(Qt::TransparentMode);
    const QString text = QStringOf(ShownText());
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    const int left = content.left();
    const int top = content.top();
    const int right = content.left() + content.width();
    const int bottom = content.top() + content.height();
    QRect box;
    if (m_nKind != KindMemo) {
        box = QRect(QPoint(left + 10, top + 32), QPoint(right - 10 - 1, bottom - 40 - 1));
    } else {
        // The band below the caption and above the buttons, the text centred in it.
        const QRect band(QPoint(left + 3, top + 37), QPoint(right - 3 - 1, bottom - 45 - 1));
        const QRect measured = dc.boundingRect(band, flags, text);
        const int height = std::min(measured.height(), band.height());
        int y = band.top() + (band.height() - height) / 2;
        y = std::min(y, bottom - 48 - height);
        box = QRect(band.left(), std::max(top + 30, y), band.width(), height);
    }
    dc.drawText(box, flags, text);
    dc.setFont(oldFont);
}
