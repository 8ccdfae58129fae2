#include "HomePanel.h"

#include "AWMainDlg.h"
#include "AppItem.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinFonts.h"

#include <QPainter>

namespace {

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr int kGap = 12;
constexpr int kMargin = 24;
constexpr int kQuickTop = 44;

} // namespace

const std::vector<CString>& CHomePanel::QuickFunctions() {
    static const std::vector<CString> names = {
        u"销售单",       u"进货单",       u"收款单",       u"付款单",
        u"货品库存",     u"客户欠款",     u"供应商欠款",   u"资金流水",
        u"库存统计报告", u"销售统计报告", u"利润统计报告", u"库存预警报告",
    };
    return names;
}

CHomePanel::CHomePanel(CAWMainDlg& mainDlg, QWidget* parent) : QWidget(parent), m_mainDlg(mainDlg) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const CString& name : QuickFunctions()) {
        m_quick.push_back(MakeButton(name));
    }
    Refresh();
}

CHomePanel::~CHomePanel() = default;

QPushButton* CHomePanel::MakeButton(const CString& name) {
    auto* button = new CSkinBitmapButton(QStringOf(name), this);
    connect(button, &QPushButton::clicked, this,
            [this, name]() { m_mainDlg.OpenFunction(1, name); });
    button->show();
    return button;
}

void CHomePanel::Refresh() {
    for (QPushButton* button : m_apps) {
        delete button;
    }
    m_apps.clear();
    for (const CAppItem* item : m_mainDlg.m_vecApps) {
        m_apps.push_back(MakeButton(item->FuncName));
    }
    LayoutButtons();
    update();
}

void CHomePanel::SetGroup(int group) {
    m_nGroup = group;
    update();
}

void CHomePanel::LayoutButtons() {
    const int columns = std::max(1, (width() - 2 * kMargin + kGap) / (kButtonWidth + kGap));
    auto place = [columns](const std::vector<QPushButton*>& buttons, int top) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            buttons[i]->setGeometry(kMargin + column * (kButtonWidth + kGap),
                                    top + row * (kButtonHeight + kGap), kButtonWidth,
                                    kButtonHeight);
        }
        const int rows = (static_cast<int>(buttons.size()) + columns - 1) / columns;
        return top + rows * (kButtonHeight + kGap);
    };
    const int bottom = place(m_quick, kQuickTop);
    place(m_apps, bottom + 44);
}

static int AppsTop(const std::vector<QPushButton*>& apps) {
    return apps.empty() ? 0 : apps.front()->y();
}

void CHomePanel::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    dc.setPen(QColor(0x37, 0x37, 0x37));
    dc.setFont(SkinFont(13, 700));
    dc.drawText(QRect(kMargin, 12, width() - 2 * kMargin, 22), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("常用功能"));
    const int appsTop = AppsTop(m_apps);
    if (appsTop > 0) {
        dc.drawText(QRect(kMargin, appsTop - 32, width() - 2 * kMargin, 22),
                    Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("我的应用"));
    }
    dc.setPen(QColor(0xE1, 0xE6, 0xEB));
    dc.drawLine(kMargin, 36, width() - kMargin, 36);
    if (appsTop > 0) {
        dc.drawLine(kMargin, appsTop - 8, width() - kMargin, appsTop - 8);
    }
}

void CHomePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutButtons();
}
