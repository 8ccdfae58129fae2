// The price look-up page: selection, the "修改" button, the editor over the row, the pager
// actions, the keys and the double-click hint.

#include "PriceQueryDlg.h"

#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdQuickEditDlg.h"
#include "Profile.h"
#include "SkinBtn.h"
#include "WindowTimer.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr const char16_t* kHintKey = u"首页双击修改";
constexpr const char16_t* kIniFile = u"\\AWMain.ini";
// OnMessage compares the clicked link with this text. The hint's markup in OnTimer carries the
// same words, so both have to change together.
constexpr const char16_t* kHintLink = u"双击修改";

bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

void CPriceQueryDlg::ShowModifyButton(int slot) {
    // Callers may pass -1 or a slot below the last row; both hide the button.
    if (slot < 0 || slot >= static_cast<int>(m_rows.size())) {
        m_btnModify->hide();
        return;
    }
    m_btnModify->setText(QStringLiteral("修改"));
    m_btnModify->SetToolTipText(u"修改我的货品资料");
    const QRect rect = SlotRect(slot);
    // On a page 800 wide the button runs from 745 to 795, leaving 5 pixels at the right edge.
    m_btnModify->setGeometry(width() - 55, rect.top(), 50, 25);
    m_btnModify->show();
    m_btnModify->raise();
}

void CPriceQueryDlg::mouseMoveEvent(QMouseEvent* event) {
    CFunctionPage::mouseMoveEvent(event);
    // Hovering starts only after the timer of the first search. With the editor open it is
    // ignored, so the button is not raised over the editor.
    if (!m_bHoverEnabled || m_rows.empty() || m_pEditor) {
        return;
    }
    const int slot = HitTest(event->position().toPoint());
    // Moves within one slot end here, which avoids a repaint for each mouse event.
    if (slot == m_nLastHoverRow) {
        return;
    }
    m_nLastHoverRow = slot;
    m_btnModify->hide();
    if (slot >= 0 && slot < static_cast<int>(m_rows.size())) {
        ShowModifyButton(slot);
    }
    // Only the area of the row slots is repainted; header and pager are left alone.
    update(QRect(0, kListTop, width(), kRowHeight * m_nPageSize));
}

void CPriceQueryDlg::mousePressEvent(QMouseEvent* event) {
    CFunctionPage::mousePressEvent(event);
    m_tipA->HideHint();
    m_tipB->HideHint();
    if (!m_nSearched || event->button() != Qt::LeftButton) {
        return;
    }
    DestroyEditor();
    const int slot = HitTest(event->position().toPoint());
    if (slot < 0) {
        return;
    }
    // The slot may lie beyond the last row; OnModify checks the range before using it.
    m_nSelectedRow = slot;
    ShowModifyButton(slot); // hidden over an empty slot
    update();
}

void CPriceQueryDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    CFunctionPage::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The first press of the double-click has already gone through mousePressEvent and
        // selected the row to modify.
        OnModify();
    }
}

void CPriceQueryDlg::OnModify() {
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_rows.size())) {
        return;
    }
    // Checked before an editor is created, so a refusal leaves the page unchanged.
    if (!m_context.CheckRight(u"1002")) {
        m_tipA->ShowHelpTooltip(u"您没有货品资料的修改权限！", QCursor::pos());
        return;
    }
    const PriceQueryRow& row = m_rows[m_nSelectedRow];
    if (row.ProductId() < 1) {
        ShowMsgBox(u"提示", u"请选择要修改的货品", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        return;
    }
    // An editor that is still open is loaded again instead of a second one being created.
    if (!m_pEditor) {
        m_pEditor = new CProdQuickEditDlg(m_context, this);
        m_pEditor->OnInitDialog();
    }
    // The listed row may be older than the database. A result of 0 is taken as a deleted record,
    // and the editor goes again before it is shown.
    if (m_pEditor->LoadRow(row.fields) == 0) {
        m_tipA->ShowHelpTooltip(u"记录不存在，或已被删除！\n请重新搜索。", QCursor::pos());
        DestroyEditor();
        return;
    }
    m_btnModify->hide();
    // One row high over the slot, one pixel more for the save button's height.
    const QRect slot = SlotRect(m_nSelectedRow);
    m_pEditor->setGeometry(slot.left(), slot.top(), slot.width(), slot.height() + 1);
    m_pEditor->show();
    m_pEditor->raise();
    m_pEditor->FocusName();
}

void CPriceQueryDlg::OnPagerButton(int position) {
    // The pager moves first, since QueryPage reads the page to fetch from it. RunSearch would not
    // do here, because it resets the pager.
    if (position == 0) {
        m_pager.OnPrev();
    } else if (position > PriceQueryPager::kPositions) {
        m_pager.OnNext();
    } else {
        m_pager.OnPosition(position);
    }
    DestroyEditor();
    m_btnModify->hide();
    // Slots are indexes into the page's rows, so a kept selection would mark another product on
    // the new page.
    m_nSelectedRow = -1;
    m_nLastHoverRow = -1;
    QueryPage();
    UpdatePager();
    LayoutControls();
    update();
}

void CPriceQueryDlg::OnTimer(UINT_PTR id) {
    if (id != kHintTimer) {
        CFunctionPage::OnTimer(id);
        return;
    }
    // The timer would repeat; stopping it first makes it fire once per search.
    KillTimer(this, kHintTimer);
    m_bHoverEnabled = true;
    // The default of 1 shows the hint while the key is missing; OnMessage writes 0 to silence it.
    // The right is the one OnModify asks for, so users who cannot edit are not told to try.
    if (GetPrivateProfileInt(u"SHOWTOOLTIP", kHintKey, 1, kIniFile) != 1 || m_rows.empty() ||
        !m_context.CheckRight(u"1002")) {
        return;
    }
    m_tipB->ShowHelpTooltip(CString(u"Lumaro") + u"提示：\r\n\r\n      双击可修改！" +
                                u"\r\n<b><a msg=\"双击修改\"> \r\n我知道了 </a></b>",
                            mapToGlobal(QPoint(width() - 507, 60)));
}

LRESULT CPriceQueryDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TOOLTIP_LINK) {
        const auto* text = reinterpret_cast<const CString*>(wParam);
        // Other links are ignored, but the message still counts as handled.
        if (text != nullptr && *text == kHintLink) {
            WritePrivateProfileString(u"SHOWTOOLTIP", kHintKey, u"0", kIniFile);
        }
        return 0;
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

bool CPriceQueryDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Swallowed here so that Escape on a button does not travel on to the parent widgets.
            return true;
        }
        if (IsEnterKey(key)) {
            if (auto* button = qobject_cast<QPushButton*>(watched)) {
                button->click();
                // The event stops here, so the button does not handle the same key a second time.
                return true;
            }
        }
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CPriceQueryDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // An ignored key event would be passed to the parent widget; accepting it ends Escape at
        // the page.
        event->accept();
        return;
    }
    CFunctionPage::keyPressEvent(event);
}
