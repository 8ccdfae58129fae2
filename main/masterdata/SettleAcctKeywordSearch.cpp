#include "SettleAcctKeywordSearch.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinFonts.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int kIconWidth = 22;
constexpr int kIconRight = 30;
constexpr int kFrameEdge = 4;

QImage Picture(const char16_t* path) {
    return CCommonTool::LoadImageAsBitmap(ResolveProgramPath(path));
}

} // namespace

CKeywordSearchDlg::CKeywordSearchDlg(QWidget* parent) : CMessageWindow<QWidget>(parent) {
    m_edit = new QLineEdit(this);
    SetDlgCtrlID(m_edit, kEditId);
    m_edit->setFrame(false);
    m_edit->setFont(SkinFontNormal());
    m_edit->installEventFilter(this);
    m_edit->setAttribute(Qt::WA_Hover);
    m_frameNormal = Picture(u"\\skin2\\radio_png\\edit_normal.png");
    m_frameHover = Picture(u"\\skin2\\radio_png\\edit_on.png");
    m_searchIcon = Picture(u"\\skin2\\btn_search_normal_1.bmp");
    // textEdited, not textChanged: what the program sets is no change of the user's.
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString&) { SendMessage(parentWidget(), WM_KEYWORD_CHANGED, 0, 0); });
}

CKeywordSearchDlg::~CKeywordSearchDlg() = default;

void CKeywordSearchDlg::SetHintText(const CString& hint) {
    m_strHint = hint;
    if (!m_edit->hasFocus() && (m_bHintShown || m_edit->text().isEmpty())) {
        ShowHint();
    }
}

CString CKeywordSearchDlg::GetKeyword() const {
    return m_bHintShown ? CString() : CStringOf(m_edit->text());
}

void CKeywordSearchDlg::SetKeyword(const CString& keyword) {
    m_bHintShown = false;
    m_edit->setText(QStringOf(keyword));
    if (!m_edit->hasFocus()) {
        SetTextColour(true);
        if (keyword.IsEmpty()) {
            ShowHint();
        }
    }
}

void CKeywordSearchDlg::ShowHint() {
    m_edit->setText(QStringOf(m_strHint));
    m_bHintShown = true;
    SetTextColour(true);
}

void CKeywordSearchDlg::SetTextColour(bool grey) {
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, grey ? QColor(0xAA, 0xAA, 0xAA) : QColor(Qt::black));
    m_edit->setPalette(palette);
}

bool CKeywordSearchDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_bHintShown) {
                m_bHintShown = false;
                m_edit->clear();
            }
            SetTextColour(false);
            break;
        case QEvent::FocusOut:
            SetTextColour(true);
            if (m_edit->text().isEmpty()) {
                ShowHint();
            }
            break;
        case QEvent::Enter:
            m_bHover = true;
            update();
            break;
        case QEvent::Leave:
            m_bHover = false;
            update();
            break;
        default:
            break;
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CKeywordSearchDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    m_edit->setGeometry(5, 9, std::max(0, width() - 28), std::max(0, height() - 13));
}

void CKeywordSearchDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    const QImage& frame = m_bHover && !m_frameHover.isNull() ? m_frameHover : m_frameNormal;
    if (!frame.isNull()) {
        CCommonTool::DrawBitmapNineGrid(frame, dc, rect(), kFrameEdge, kFrameEdge, kFrameEdge,
                                        kFrameEdge, TRUE);
    }
    if (!m_searchIcon.isNull()) {
        const int top = std::max(0, (height() - m_searchIcon.height()) / 2);
        CCommonTool::DrawBitmapAlpha(
            dc, m_searchIcon,
            QRect(width() - kIconRight, top, kIconWidth, std::min(m_searchIcon.height(), height())),
            0xFF00FF, 255);
    }
}
