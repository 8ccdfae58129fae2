#include "AppItemDlg.h"

#include "AppItem.h"
#include "ColorRef.h"
#include "CommonTool.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kIconLeft = 18;
constexpr int kIconTop = 15;
constexpr int kIconSize = 48;
constexpr int kButtonRight = 90;
constexpr int kButtonTop = 15;
constexpr COLORREF kHoverBack = RGB(236, 246, 255);
constexpr COLORREF kTopLine = RGB(239, 243, 252);
constexpr COLORREF kNameColor = RGB(56, 56, 56);
constexpr COLORREF kLabelColor = RGB(98, 119, 110);
constexpr COLORREF kPriceColor = RGB(255, 120, 10);
constexpr COLORREF kFreeColor = RGB(3, 158, 0);
constexpr COLORREF kStopTextColor = RGB(60, 60, 60);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

const QImage* Bitmap(const CString& path) {
    return CSkinImageCache::GetInstance()->GetBitmap(path);
}

void DrawText(QPainter& dc, const QRect& rect, int flags, COLORREF colour, const CString& text) {
    dc.setPen(ToQColor(colour));
    dc.drawText(rect, flags, QStringOf(text));
}

} // namespace

CAppItemDlg::CAppItemDlg(CPageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("CAppItemDlg"));
    resize(475, 87);
}

void CAppItemDlg::OnInitDialog() {
    m_strAppPath = CSkinPaint::GetAppPath();
    for (const char16_t* picture :
         {u"\\Skin2\\myphoto\\myphoto_on_default.bmp", u"\\Skin2\\addStatus.Png",
          u"\\Skin2\\grade_gray.bmp", u"\\Skin2\\grade_full.bmp", u"\\Skin2\\grade_half.bmp"}) {
        Bitmap(picture);
    }
    m_fontName = SkinFont(12, 700);
    m_fontText = SkinFont(12);
    auto button = [this](int id, const char16_t* text) {
        auto* made = new CSkinBtn(this);
        made->setProperty("controlId", id);
        made->setText(QStringOf(CString(text)));
        made->setFocusPolicy(Qt::NoFocus);
        return made;
    };
    m_btnAdd = button(kAddId, u"申请");
    m_btnSwitch = button(kSwitchId, u"停用");
    m_btnComment = button(kCommentId, u"我要评论");
    m_btnOpen = button(kOpenId, u"");
    m_btnHidden = button(kHiddenId, u"");
    const CString base = m_strAppPath;
    m_btnAdd->SetBitmaps(base + u"\\Skin2\\btn_Add_normal.bmp", base + u"\\Skin2\\btn_Add_on.bmp",
                         base + u"\\Skin2\\btn_Add_press.bmp",
                         base + u"\\Skin2\\btn_Add_disable.bmp");
    m_btnSwitch->SetBitmaps(
        base + u"\\Skin2\\btn_stop_normal.bmp", base + u"\\Skin2\\btn_stop_on.bmp",
        base + u"\\Skin2\\btn_stop_press.bmp", base + u"\\Skin2\\btn_stop_disable.bmp");
    m_btnAdd->resize(70, 24);
    m_btnSwitch->resize(70, 24);
    m_btnOpen->SetToolTipText(u"点击打开应用");
    m_btnOpen->SetOwnerDraw(FALSE);
    m_btnOpen->setFlat(true);
    m_btnOpen->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_btnOpen->setCursor(Qt::PointingHandCursor);
    m_btnComment->SetFontStyle(400, TRUE);
    m_btnComment->SetFontHeight(12);
    m_btnHidden->hide();
    m_toolTip = new CPPToolTip(this);
    m_toolTip->SetAutoHideTime(3000);
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnBtnAdd(); });
    connect(m_btnSwitch, &QPushButton::clicked, this, [this] { OnBtnSwitch(); });
    connect(m_btnOpen, &QPushButton::clicked, this, [this] { OnBtnOpen(); });
    connect(m_btnComment, &QPushButton::clicked, this, [this] { OnBtnComment(); });
    resizeEvent(nullptr);
}

void CAppItemDlg::UpdateButtons() {
    if (m_pItem == nullptr || m_btnAdd == nullptr) {
        return;
    }
    const CString base = m_strAppPath;
    if (m_pItem->IsApply != 1) {
        m_btnAdd->setText(QStringOf(CString(u"  添加")));
        m_btnAdd->SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0));
        m_btnAdd->show();
        m_btnAdd->setEnabled(true);
        m_btnSwitch->hide();
        m_btnSwitch->setEnabled(false);
        return;
    }
    m_btnAdd->hide();
    m_btnAdd->setEnabled(false);
    m_btnSwitch->show();
    m_btnSwitch->setEnabled(true);
    const CString stem =
        base + (m_pItem->IsUse == 1 ? u"\\Skin2\\btn_stop_" : u"\\Skin2\\btn_start_");
    m_btnSwitch->SetBitmaps(stem + u"normal.bmp", stem + u"on.bmp", stem + u"press.bmp",
                            stem + u"disable.bmp");
    if (m_pItem->IsUse == 1) {
        m_btnSwitch->setText(QStringOf(CString(u"停用")));
        m_btnSwitch->SetTextColors(kStopTextColor, kStopTextColor);
    } else {
        m_btnSwitch->setText(QStringOf(CString(u"启用")));
        m_btnSwitch->SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0));
    }
    m_btnSwitch->update();
}

void CAppItemDlg::OnBtnAdd() {
    if (m_pItem == nullptr) {
        return;
    }
    // -1: the code has vanished or the database failed (logged); else the rows set.
    if (m_context.m_sysBll.UpdateAppApply(m_context.m_db, m_pItem->FuncCode, 1) < 0) {
        return;
    }
    m_context.m_sysBll.UpdateAppUse(m_context.m_db, m_pItem->FuncCode, 1);
    m_pItem->IsApply = 1;
    m_pItem->IsUse = 1;
    UpdateButtons();
}

void CAppItemDlg::OnBtnSwitch() {
    if (m_pItem == nullptr) {
        return;
    }
    const int value = m_pItem->IsUse == 1 ? 0 : 1;
    if (m_context.m_sysBll.UpdateAppUse(m_context.m_db, m_pItem->FuncCode, value) < 0) {
        return;
    }
    m_pItem->IsUse = value;
    UpdateButtons();
}

void CAppItemDlg::OnBtnOpen() {
    if (m_pItem == nullptr) {
        return;
    }
    // Names are copied: the router may refill the list that owns the item.
    const CString name = m_pItem->FuncName;
    m_context.OpenFunction(m_pItem->FuncType == u"3" ? 1 : 7, name, 1);
}

void CAppItemDlg::OnBtnComment() {
    if (m_pItem == nullptr) {
        return;
    }
    if (m_pItem->IsApply == 1) {
        ShowMsgBox(u"", u"应用评论服务器还没有开通！", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK,
                   nullptr);
        return;
    }
    const QPoint at = m_btnComment->mapToGlobal(QPoint(10, 1));
    m_toolTip->ShowHelpTooltip(u"您还没有添加此应用！欢迎您使用后再评论！", at);
}

CString CAppItemDlg::IconPath() const {
    if (m_pItem == nullptr || m_pItem->SmallIcon.IsEmpty()) {
        return u"\\Skin2\\FunIcon\\Big.bmp";
    }
    return CString(u"\\Skin2\\FunIcon\\") + m_pItem->SmallIcon;
}

CString CAppItemDlg::PriceText() const {
    if (m_pItem == nullptr || m_pItem->Price < 0.01F) {
        return u"免费";
    }
    CString text;
    text.Format(u"%2.2f 元/月", static_cast<double>(m_pItem->Price));
    return text;
}

CString CAppItemDlg::CommentText() const {
    CString comments = u"还没有评论";
    if (m_pItem != nullptr && m_pItem->TotalComments >= 1) {
        comments.Format(u"%d条评论", m_pItem->TotalComments);
    }
    return comments;
}

void CAppItemDlg::paintEvent(QPaintEvent*) {
    QImage memory(size(), QImage::Format_RGB32);
    {
        QPainter dc(&memory);
        Paint(dc);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

void CAppItemDlg::Paint(QPainter& dc) {
    const QRect client = rect();
    dc.fillRect(client, Qt::white);
    if (m_pItem == nullptr) {
        return;
    }
    const int right = client.right() + 1;
    dc.fillRect(QRect(0, 1, client.width(), client.height() - 1),
                ToQColor(m_bHover ? kHoverBack : RGB(255, 255, 255)));
    const QRect iconRect(kIconLeft, kIconTop, kIconSize, kIconSize);
    if (m_btnOpen != nullptr) {
        m_btnOpen->setGeometry(iconRect);
    }
    if (const QImage* icon = Bitmap(IconPath())) {
        CSkinPaint::DrawBitmapAlpha(dc, *icon, iconRect, kMagenta, 255);
    }
    dc.setFont(m_fontName);
    DrawText(dc, QRect(QPoint(86, 10), QPoint(385, 34)), Qt::AlignLeft | Qt::AlignVCenter,
             kNameColor, m_pItem->FuncName);
    dc.setFont(m_fontText);
    const QRect priceRect(QPoint(86, 35), QPoint(265, 59));
    DrawText(dc, priceRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kLabelColor,
             u"价格：");
    const bool free = m_pItem->Price < 0.01F;
    DrawText(dc, priceRect.translated(35, 0), Qt::AlignLeft | Qt::AlignTop,
             free ? kFreeColor : kPriceColor, PriceText());
    CString date;
    date.Format(u"更新日期：%s", m_pItem->ReleaseDate);
    DrawText(dc, QRect(QPoint(306, 35), QPoint(425, 59)), Qt::AlignLeft | Qt::AlignTop, kLabelColor,
             date);
    const QRect descRect = DescriptionRect();
    if (descRect.width() > 0) {
        dc.setPen(Qt::black);
        dc.drawText(descRect, Qt::AlignLeft | Qt::AlignTop,
                    DescriptionLines().join(QLatin1Char('\n')));
    }
    DrawText(dc, QRect(QPoint(right - 240, 48), QPoint(right - 141, 132)),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, RGB(0, 0, 0), CommentText());
    PaintStars(dc, right);
    if (m_btnSwitch != nullptr) {
        CString users;
        users.Format(u"%d人在使用", m_pItem->TotalUsers);
        const QRect below = m_btnSwitch->geometry().translated(0, 30).adjusted(-30, 0, 30, 0);
        DrawText(dc, below, Qt::AlignCenter, RGB(0, 0, 0), users);
    }
    if (m_btnComment != nullptr) {
        m_btnComment->setGeometry(QRect(QPoint(right - 175, 46), QPoint(right - 108, 61)));
    }
    CCommonTool::FillGradient(dc, FALSE, QRect(0, 0, client.width(), 1), kTopLine, kTopLine);
}

void CAppItemDlg::PaintStars(QPainter& dc, int right) {
    const QImage* gray = Bitmap(u"\\Skin2\\grade_gray.bmp");
    const QImage* full = Bitmap(u"\\Skin2\\grade_full.bmp");
    for (int i = 0; i < 5; ++i) {
        const QRect star(right - 240 + 12 * i, 26, 9, 12);
        if (gray != nullptr) {
            CSkinPaint::DrawBitmapAlpha(dc, *gray, star, kMagenta, 255);
        }
        if (full != nullptr && m_pItem->Rating >= 2.0F * static_cast<float>(i + 1)) {
            CSkinPaint::DrawBitmapAlpha(dc, *full, star, kMagenta, 255);
        }
    }
    CString rating;
    rating.Format(u"%2.1f", static_cast<double>(m_pItem->Rating));
    DrawText(dc, QRect(QPoint(right - 185, 26), QPoint(right - 118, 37)), Qt::AlignCenter,
             RGB(0, 0, 0), rating);
}

void CAppItemDlg::resizeEvent(QResizeEvent*) {
    if (m_btnAdd == nullptr || isMinimized()) {
        return;
    }
    const QPoint place(width() - kButtonRight, kButtonTop);
    m_btnAdd->move(place);
    m_btnSwitch->setGeometry(QRect(place, m_btnAdd->size()));
    // Where painting puts them too, so that they are in place before the first paint.
    m_btnOpen->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
    const int right = width();
    m_btnComment->setGeometry(QRect(QPoint(right - 175, 46), QPoint(right - 108, 61)));
    update();
}

void CAppItemDlg::enterEvent(QEnterEvent*) {
    if (!m_bHover) {
        m_bHover = true;
        update();
    }
}

void CAppItemDlg::leaveEvent(QEvent*) {
    m_bHover = false;
    update();
}

void CAppItemDlg::wheelEvent(QWheelEvent* event) {
    // The list scrolls, whichever of its tiles the pointer is over.
    if (parentWidget() != nullptr) {
        QCoreApplication::sendEvent(parentWidget(), event);
    } else {
        event->ignore();
    }
}

void CAppItemDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect CAppItemDlg::DescriptionRect() const {
    // Inside the tile: the lines that do not fit its height end in an ellipsis.
    return QRect(QPoint(86, 58), QPoint(width() - 286, std::min(132, height() - 4)));
}

QStringList CAppItemDlg::DescriptionLines() const {
    QStringList shown;
    const QRect descRect = DescriptionRect();
    if (descRect.width() <= 0 || m_pItem == nullptr) {
        return shown;
    }
    // Word-wrapped, the last line that fits ends with an ellipsis.
    const QFontMetrics metrics(m_fontText);
    const int lines = std::max(1, descRect.height() / metrics.lineSpacing());
    QString rest = QStringOf(m_pItem->Desc);
    while (!rest.isEmpty() && shown.size() < lines) {
        int fit = rest.size();
        while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > descRect.width()) {
            --fit;
        }
        if (shown.size() == lines - 1 && fit < rest.size()) {
            shown << metrics.elidedText(rest, Qt::ElideRight, descRect.width());
            break;
        }
        shown << rest.left(fit);
        rest = rest.mid(fit);
    }
    return shown;
}
