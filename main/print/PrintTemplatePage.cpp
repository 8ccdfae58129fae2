/*
 * Puts a title strip of labels above the template list and shapes the page to the strip's picture.
 * The constructor leaves the page empty; OnInitDialog loads the picture, then creates the labels
 * and after them the list. From then on resizeEvent places them and cuts the window region again
 * for the new size. Since the list is created last, a list that is not null means the labels are
 * there as well.
 */
#include "PrintTemplatePage.h"

#include "ColorRef.h"
#include "PrintTemplateList.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinImageCache.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// The places join up: 10 + 24 = 34, 34 + 30 = 64 and so on to 245, so a label with a new width
// moves those after it.
struct TitleLabel {
    int id;
    const char16_t* text;
    QRect place;
    bool bold;
};

// One sentence across the title strip.
const TitleLabel kLabels[] = {
    {2211, u"点击", QRect(10, 5, 24, 25), false},
    {2212, u"图标", QRect(34, 6, 30, 25), true},
    {2213, u"，可以设置每个功能的", QRect(64, 5, 121, 25), false},
    {2214, u"打印模板", QRect(185, 6, 60, 25), true},
    {2215, u"，调整为最适合你的打印格式", QRect(245, 5, 160, 25), false},
};

constexpr COLORREF kKeyColor = 0xFF00FF;
constexpr int kTitleCap = 4;

} // namespace

CPrintTemplatePage::CPrintTemplatePage(CPageContext& context, QWidget* parent)
    : CFunctionPage(u"打印模板设置", parent), m_context(context) {
    setObjectName(QStringLiteral("CPrintTemplatePage"));
}

CPrintTemplatePage::~CPrintTemplatePage() = default;

CSkinBtn* CPrintTemplatePage::Label(int id) const {
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : found->second;
}

void CPrintTemplatePage::OnInitDialog() {
    m_pTitle = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\childtitle.bmp");
    for (const TitleLabel& entry : kLabels) {
        auto* label = new CSkinBtn(this);
        label->setObjectName(QStringLiteral("label%1").arg(entry.id));
        label->setText(QStringOf(CString(entry.text)));
        label->setFocusPolicy(Qt::NoFocus);
        label->SetBtnCursor(nullptr);
        label->SetTextLeftAlign(TRUE);
        label->SetTextColors(0, 0);
        if (entry.bold) {
            label->SetFontStyle(800, FALSE);
        }
        m_labels[entry.id] = label;
    }
    m_pList = new CPrintTemplateList(m_context, this);
    m_pList->OnInitDialog();
    m_pList->show();
    // A resize that came before the list existed was ignored, so the layout is made up for here;
    // the handler does not use its event.
    resizeEvent(nullptr);
}

void CPrintTemplatePage::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    if (m_pTitle != nullptr) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, *m_pTitle, QRect(0, 0, width(), kTitleHeight),
                                          kKeyColor, 255, kTitleCap);
    }
}

void CPrintTemplatePage::resizeEvent(QResizeEvent*) {
    if (isMinimized() || m_pList == nullptr) {
        return;
    }
    for (const TitleLabel& entry : kLabels) {
        m_labels[entry.id]->setGeometry(entry.place);
    }
    m_pList->setGeometry(1, kTitleHeight, std::max(0, width() - 2),
                         std::max(0, height() - kTitleHeight));
    CutWindowRegion();
}

void CPrintTemplatePage::CutWindowRegion() {
    if (m_pTitle == nullptr || width() <= 0 || height() <= 0) {
        return;
    }
    QImage drawing(size(), QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QPainter dc(&drawing);
    // Under the title the key colour, so that its keyed corners keep it for the cut.
    dc.fillRect(QRect(0, 0, width(), kTitleHeight), ToQColor(kKeyColor));
    CCommonTool::DrawBitmapHorz3Alpha(dc, *m_pTitle, QRect(0, 0, width(), kTitleHeight), kKeyColor,
                                      255, kTitleCap);
    // The painter has to let go of the image before its pixels are read.
    dc.end();
    CCommonTool::SetWindowRegionFromCorners(this, drawing, kKeyColor, 0);
}

void CPrintTemplatePage::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Swallowed so that none of these keys reaches the base page or a parent.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CFunctionPage::keyPressEvent(event);
}

void CPrintTemplatePage::wheelEvent(QWheelEvent* event) {
    if (m_pList != nullptr) {
        // A wheel turn over the strip scrolls nothing; it moves the focus to the list. Turns over
        // the list are accepted there and do not arrive here.
        m_pList->setFocus();
    }
    event->accept();
}
