// CNotePrintDlg, the designer side: the menu buttons, the third toolbar row, their menus and
// commands, the restores of the standard, product-code and receipt templates, the picture
// insert and the selection state.

#include "NotePrintDlg.h"

#include "MsgBoxDlg.h"
#include "OtherPrintSetDlg.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinMenuManager.h"
#include "UtilUiHooks.h"

#include <QMenu>

#include <algorithm>

namespace {

// Rows are 22 high, so the menu row ends at 31 + 22 = 53 and the design row at 80 + 22 = 102,
// fitting between the lines OnMessage paints at y 54, 78 and 102.
constexpr int kMenuRowTop = 31;
constexpr int kDesignRowTop = 80;
constexpr int kButtonHeight = 22;

struct MenuButton {
    int id;
    const char16_t* caption;
    int left;
    int width;
};

constexpr MenuButton kMenuRow[] = {
    {IDC_NOTE_MENU_FILE, u"文件", 13, 40},
    {IDC_NOTE_MENU_EDIT, u"编辑", 58, 40},
    {IDC_NOTE_MENU_DRAW, u"绘制", 103, 40},
    {IDC_NOTE_MENU_ARRANGE, u"操作", 148, 40},
};

struct IconButton {
    int id;
    const char16_t* tooltip;
    const char16_t* icon;
    int left;
};

constexpr IconButton kDesignRow[] = {
    {IDC_NOTE_ALIGN_TOP, u"垂直靠上", u"btn_logo_align_top.bmp", 17},
    {IDC_NOTE_ALIGN_BOTTOM, u"垂直靠下", u"btn_logo_align_bottom.bmp", 47},
    {IDC_NOTE_ALIGN_LEFT, u"水平靠左", u"btn_logo_align_left.bmp", 77},
    {IDC_NOTE_ALIGN_RIGHT, u"水平靠右", u"btn_logo_align_right.bmp", 107},
    {IDC_NOTE_SAME_HEIGHT, u"相同高度", u"btn_logo_align_height.bmp", 137},
    {IDC_NOTE_SAME_WIDTH, u"相同宽度", u"btn_logo_align_width.bmp", 167},
    {IDC_NOTE_SAME_BOTH, u"相同宽高", u"btn_logo_align_wh.bmp", 197},
    {IDC_NOTE_DRAW_LINE, u"画直线", u"btn_logo_darwline.bmp", 227},
    {IDC_NOTE_DRAW_RECT, u"画矩形框", u"btn_logo_darwrectanlge.bmp", 257},
    {IDC_NOTE_DRAW_TEXT, u"画文本框", u"btn_logo_darwtext.bmp", 287},
    {IDC_NOTE_PICTURE, u"插入图片", u"btn_logo_picture.bmp", 317},
};
constexpr int kDesignButtonWidth = 26;

// The restore menu's button sits at the end of the print row.
constexpr int kOtherLeft = 350;
// The print row's last button ends at 267 + 83 = 350, where this one starts; it ends at 350 + 83 =
// 433, where the restore button starts. Widening one means moving those to its right.
constexpr int kOtherWidth = 83;
constexpr int kRestoreLeft = 433;
constexpr int kRestoreWidth = 120;
// NotePrintDlg.cpp has its own constant of this name and value for the other buttons of the row;
// both must change together.
constexpr int kPrintRowTop = 56;

// Note types whose restore menu offers the product-code template. The match is on the whole text,
// so a renamed note type would lose the menu item.
constexpr const char16_t* kProdcodeTypes[] = {
    u"销售单",       u"进货单",       u"货品库存",         u"库存流水",     u"库存统计报告",
    u"货品利润报告", u"货品利润明细", u"客户利润明细",     u"应收对账单",   u"应付对账单",
    u"库存预警报告", u"销售统计报告", u"销售统计报告明细", u"进货统计报告", u"进货统计报告明细",
};

// Relies on the align ids and the size ids forming one unbroken range from IDC_NOTE_ALIGN_LEFT to
// IDC_NOTE_SAME_BOTH; OnNoteSelectionChange walks the same range.
bool IsAlignOrSize(int id) {
    return id >= IDC_NOTE_ALIGN_LEFT && id <= IDC_NOTE_SAME_BOTH;
}

// The id travels as the action's data, which ShowDesignMenu reads back once the user has chosen.
// The menu owns the action.
QAction* AddItem(QMenu& menu, int id, const char16_t* text, bool enabled = true) {
    QAction* action = menu.addAction(QStringOf(CString(text)));
    action->setData(id);
    action->setEnabled(enabled);
    return action;
}

} // namespace

// CreateButtons calls this before PlaceControls: PlaceDesignButtons looks buttons up with
// operator[], which would insert a null pointer for an id not created yet and then use it.
void CNotePrintDlg::CreateDesignButtons() {
    const CString folder = m_tool.GetAppPath();
    const CString hover = folder + u"\\skin2\\item.bk.bmp";
    const auto add = [this, &hover](int id) {
        auto* button = new CSkinBtn(this);
        button->SetBitmaps(CString(), hover, hover, CString());
        m_buttons[id] = button;
        return button;
    };
    for (const MenuButton& entry : kMenuRow) {
        CSkinBtn* button = add(entry.id);
        button->setText(QStringOf(CString(entry.caption)));
        connect(button, &QPushButton::clicked, this,
                [this, id = entry.id]() { ShowDesignMenu(id); });
    }
    CSkinBtn* other = add(IDC_NOTE_OTHERSETTINGS);
    other->setText(QStringLiteral("其它设置"));
    const CString otherIcon = folder + u"\\Skin2\\print\\btn_logo_other_setting.bmp";
    other->SetIconBitmaps(otherIcon, otherIcon, 5, 1);
    other->SetTextAlignRight(TRUE);
    other->SetToolTipText(u"其它设置");
    connect(other, &QPushButton::clicked, this, &CNotePrintDlg::OnOtherSettings);
    CSkinBtn* restore = add(IDC_NOTE_MENU_RESTORE);
    restore->setText(QStringLiteral("恢复初始化模板"));
    const CString restoreIcon = folder + u"\\Skin2\\print\\btn_logo_note.BMP";
    restore->SetIconBitmaps(restoreIcon, restoreIcon, 5, 1);
    restore->SetTextAlignRight(TRUE);
    restore->SetToolTipText(u"恢复初始模板");
    connect(restore, &QPushButton::clicked, this,
            [this]() { ShowDesignMenu(IDC_NOTE_MENU_RESTORE); });
    for (const IconButton& entry : kDesignRow) {
        CSkinBtn* button = add(entry.id);
        const CString icon = folder + u"\\Skin2\\print\\" + entry.icon;
        button->SetIconBitmaps(icon, icon, 5, 1);
        button->SetToolTipText(CString(entry.tooltip));
        button->setEnabled(!IsAlignOrSize(entry.id)); // until several objects are selected
        connect(button, &QPushButton::clicked, this,
                [this, id = entry.id]() { OnDesignCommand(id); });
    }
    // Without caption or picture: they run the restores directly.
    for (int id :
         {IDC_NOTE_RESTORE_STANDARD, IDC_NOTE_RESTORE_PRODCODE, IDC_NOTE_RESTORE_RECEIPT}) {
        CSkinBtn* button = add(id);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, id]() { OnDesignCommand(id); });
    }
}

void CNotePrintDlg::PlaceDesignButtons() {
    for (const MenuButton& entry : kMenuRow) {
        m_buttons[entry.id]->setGeometry(entry.left, kMenuRowTop, entry.width, kButtonHeight);
    }
    m_buttons[IDC_NOTE_OTHERSETTINGS]->setGeometry(kOtherLeft, kPrintRowTop, kOtherWidth,
                                                   kButtonHeight);
    m_buttons[IDC_NOTE_MENU_RESTORE]->setGeometry(kRestoreLeft, kPrintRowTop, kRestoreWidth,
                                                  kButtonHeight);
    for (const IconButton& entry : kDesignRow) {
        m_buttons[entry.id]->setGeometry(entry.left, kDesignRowTop, kDesignButtonWidth,
                                         kButtonHeight);
    }
}

// keyPressEvent asks this before it clicks the focused button for Enter. Close, the other settings
// and the restore menu are not named here, and the ranges in the default branch take in whatever
// ids lie between their ends.
bool CNotePrintDlg::RunsOnEnter(int id) {
    switch (id) {
    case IDC_NOTE_MENU_FILE:
    case IDC_NOTE_MENU_EDIT:
    case IDC_NOTE_MENU_DRAW:
    case IDC_NOTE_MENU_ARRANGE:
    case IDC_NOTE_SAVE:
    case IDC_NOTE_PRINT:
    case IDC_NOTE_PREVIEW:
    case IDC_NOTE_PAGESETUP:
    case IDC_NOTE_PRINTSETUP:
    case IDC_NOTE_RESTORE_STANDARD:
        return true;
    default:
        return IsAlignOrSize(id) || (id >= IDC_NOTE_DRAW_LINE && id <= IDC_NOTE_PICTURE);
    }
}

bool CNotePrintDlg::HasProdcodeTemplate() const {
    return std::any_of(std::begin(kProdcodeTypes), std::end(kProdcodeTypes),
                       [this](const char16_t* type) { return m_strNoteType == type; });
}

// Builds the popup anew on each click, so the greyed items follow the selection flags of that
// moment, then runs the chosen command. A button id without a menu ends in the default branch
// before anything is shown.
void CNotePrintDlg::ShowDesignMenu(int buttonId) {
    CSkinBtn* button = Button(buttonId);
    if (button == nullptr) {
        return;
    }
    QMenu menu(this);
    switch (buttonId) {
    case IDC_NOTE_MENU_FILE:
        AddItem(menu, ID_NOTE_SAVE, u"保存");
        menu.addSeparator();
        AddItem(menu, ID_NOTE_PAGESETUP, u"页面设置");
        AddItem(menu, ID_NOTE_OTHERSETTINGS, u"其他设置");
        AddItem(menu, ID_NOTE_PRINTSETUP, u"打印设置");
        AddItem(menu, ID_NOTE_PREVIEW, u"预览");
        AddItem(menu, ID_NOTE_PRINT, u"打印");
        menu.addSeparator();
        AddItem(menu, ID_NOTE_CLOSE, u"关闭");
        break;
    case IDC_NOTE_MENU_EDIT:
        AddItem(menu, ID_NOTE_HEADFOOT, u"页眉页脚");
        AddItem(menu, ID_NOTE_OVERLAY, u"套打设置");
        AddItem(menu, ID_NOTE_PROPERTIES, u"对象属性", m_bObjectSelected != 0);
        break;
    case IDC_NOTE_MENU_DRAW:
        AddItem(menu, ID_NOTE_LINE, u"直线");
        AddItem(menu, ID_NOTE_RECT, u"矩形框");
        AddItem(menu, ID_NOTE_TEXT, u"文本");
        menu.addSeparator();
        AddItem(menu, ID_NOTE_PICTURE, u"插入图片");
        break;
    case IDC_NOTE_MENU_ARRANGE: {
        const bool several = m_bMultiSelect != 0;
        AddItem(menu, ID_NOTE_ALIGN_LEFT, u"水平靠左", several);
        AddItem(menu, ID_NOTE_ALIGN_LEFT + 1, u"水平靠右", several);
        AddItem(menu, ID_NOTE_ALIGN_LEFT + 2, u"垂直靠上", several);
        AddItem(menu, ID_NOTE_ALIGN_LEFT + 3, u"垂直靠下", several);
        menu.addSeparator();
        // The size ids are counted back from ID_NOTE_SAME_BOTH in the order height, width, both,
        // which OnDesignCommand turns into 1, 2 and 3.
        AddItem(menu, ID_NOTE_SAME_BOTH - 2, u"相同高度", several);
        AddItem(menu, ID_NOTE_SAME_BOTH - 1, u"相同宽度", several);
        AddItem(menu, ID_NOTE_SAME_BOTH, u"相同宽高", several);
        break;
    }
    case IDC_NOTE_MENU_RESTORE:
        AddItem(menu, ID_NOTE_RESTORE_STANDARD, u"恢复标准模板");
        if (m_strNoteType == u"销售单") {
            AddItem(menu, ID_NOTE_RESTORE_RECEIPT, u"使用小票模板");
        }
        if (HasProdcodeTemplate()) {
            AddItem(menu, ID_NOTE_RESTORE_PRODCODE, u"使用货品代码模板");
        }
        break;
    default:
        return;
    }
    CSkinMenuManager::GetInstance()->Enable(TRUE, &menu, this);
    QAction* chosen = menu.exec(button->mapToGlobal(button->rect().bottomLeft()));
    // Paired with the call above while the local menu still exists. The chosen command runs only
    // after that, so a dialog it opens is not shown while the menu's skinning is on.
    CSkinMenuManager::GetInstance()->Enable(FALSE, &menu, this);
    if (chosen != nullptr) {
        OnDesignCommand(chosen->data().toInt());
    }
}

// Serves two id families: the IDC_ ids come from the toolbar buttons, the ID_ ids from the menus.
// Drawing and pictures treat both alike; aligning, sizing and restoring do not.
void CNotePrintDlg::OnDesignCommand(int id) {
    // Both flags are needed: with m_bModified alone, OnControlNotify could clear the mark again at
    // a later notification.
    const auto modified = [this]() {
        m_bModified = 1;
        m_bModifiedSticky = 1;
    };
    switch (id) {
    case ID_NOTE_SAVE:
        OnSave();
        return;
    case ID_NOTE_PAGESETUP:
        DoPageSetup();
        return;
    case ID_NOTE_OTHERSETTINGS:
        OnOtherSettings();
        return;
    case ID_NOTE_PRINTSETUP:
        DoPrintSetup();
        return;
    case ID_NOTE_PREVIEW:
        DoPreview();
        return;
    case ID_NOTE_PRINT:
        DoPrint();
        return;
    case ID_NOTE_CLOSE:
        CloseNote();
        return;
    case ID_NOTE_HEADFOOT:
        m_ctrlNote.EditDialog(0);
        SaveNote();
        return;
    case ID_NOTE_OVERLAY:
        m_ctrlNote.EditDialog(2);
        SaveNote();
        return;
    case ID_NOTE_PROPERTIES:
        m_bModified = 1;
        m_ctrlNote.EditDialog(1);
        SaveNote();
        return;
    case IDC_NOTE_DRAW_LINE:
    case ID_NOTE_LINE:
        // Picking a tool is enough to flag the template, before anything is drawn; the picture
        // command likewise flags it before a file is chosen.
        modified();
        m_ctrlNote.SetDrawTool(1);
        return;
    case IDC_NOTE_DRAW_RECT:
    case ID_NOTE_RECT:
        modified();
        m_ctrlNote.SetDrawTool(2);
        return;
    case IDC_NOTE_DRAW_TEXT:
    case ID_NOTE_TEXT:
        modified();
        m_ctrlNote.SetDrawTool(3);
        return;
    case IDC_NOTE_PICTURE:
    case ID_NOTE_PICTURE:
        modified();
        OnInsertPicture();
        return;
    case IDC_NOTE_ALIGN_LEFT:
    case IDC_NOTE_ALIGN_RIGHT:
    case IDC_NOTE_ALIGN_TOP:
    case IDC_NOTE_ALIGN_BOTTOM:
        modified();
        // Alignment codes start at 1: IDC_NOTE_ALIGN_LEFT itself gives 0 + 1 = 1, the id after it
        // 2.
        m_ctrlNote.Align(id - IDC_NOTE_ALIGN_LEFT + 1);
        return;
    case IDC_NOTE_SAME_HEIGHT:
    case IDC_NOTE_SAME_WIDTH:
    case IDC_NOTE_SAME_BOTH:
        modified();
        m_ctrlNote.SameSize(id - IDC_NOTE_SAME_HEIGHT + 1);
        return;
    case ID_NOTE_RESTORE_STANDARD:
        // From the menu, the loaded template is closed before the restore loads another; the
        // hidden buttons' ids further down load without that step.
        m_ctrlNote.CloseTemplate();
        RestoreStandard();
        return;
    case ID_NOTE_RESTORE_PRODCODE:
        m_ctrlNote.CloseTemplate();
        RestoreProdcode();
        return;
    case ID_NOTE_RESTORE_RECEIPT:
        m_ctrlNote.CloseTemplate();
        RestoreReceipt();
        return;
    case IDC_NOTE_RESTORE_STANDARD:
        RestoreStandard();
        return;
    case IDC_NOTE_RESTORE_PRODCODE:
        RestoreProdcode();
        return;
    case IDC_NOTE_RESTORE_RECEIPT:
        RestoreReceipt();
        return;
    default:
        break;
    }
    // The menu's arrangement leaves the flags to the control's notifications.
    if (id >= ID_NOTE_ALIGN_LEFT && id < ID_NOTE_ALIGN_LEFT + 4) {
        m_ctrlNote.Align(id - ID_NOTE_ALIGN_LEFT + 1);
    } else if (id > ID_NOTE_ALIGN_LEFT + 3 && id <= ID_NOTE_SAME_BOTH) {
        // ID_NOTE_SAME_BOTH - 2 gives 1 and ID_NOTE_SAME_BOTH gives 3. The size ids must follow
        // the align ids directly: an id lying between the two groups would pass 0 or less.
        m_ctrlNote.SameSize(id - (ID_NOTE_SAME_BOTH - 2) + 1);
    }
}

// Loads the template of the same file name from another folder under the application path. Nothing
// is saved here: m_nRestored makes CloseNote ask, and a missing file resets that mark even if an
// earlier restore had set it. The folder text must start and end with a backslash, since it is
// joined as it stands.
void CNotePrintDlg::RestoreFrom(const char16_t* folder, const char16_t* missing) {
    m_strRestorePath = m_tool.GetAppPath() + folder + m_strNoteFile;
    if (TemplateFileExists(m_strRestorePath)) {
        m_nRestored = 1;
        m_ctrlNote.LoadTemplate(m_strRestorePath);
    } else {
        ShowPrintMessage(missing, MSGBOX_ICON_WARNING);
        m_nRestored = 0;
    }
}

void CNotePrintDlg::RestoreStandard() {
    RestoreFrom(u"\\BackupNoteFiles\\", u"初始打印模板不存在！请确认！");
}

void CNotePrintDlg::RestoreProdcode() {
    RestoreFrom(u"\\ProdcodeNoteFiles\\", u"代货品代码的打印模板不存在！请确认！");
}

void CNotePrintDlg::RestoreReceipt() {
    // The folder is looked up on disk exactly as spelled here, so a change to this text needs the
    // same change to the folder.
    RestoreFrom(u"\\SamllNoteFiles\\", u"小票打印模板不存在！请确认！");
}

void CNotePrintDlg::OnInsertPicture() {
    OpenFileRequest request;
    request.filter = u"图形文件(*.bmp;*.ico)|*.bmp;*.ico||";
    request.title = u"请选择图片";
    const CString path = AskOpenFilePath(request, this);
    if (!path.IsEmpty()) {
        m_ctrlNote.InsertPicture(path); // a file the control refuses is not told
    }
}

// The dialog edits copies, so Cancel leaves the options as they were. The two origin values are
// the exception: they are fetched from the control first, so that the dialog shows its current
// position, and stay in the members even after Cancel.
void CNotePrintDlg::OnOtherSettings() {
    COtherPrintSetDlg dialog;
    dialog.m_strRowsPerPage.Format(u"%d", m_nRowsPerPage);
    dialog.m_strEntryCount.Format(u"%d", m_nEntryCount);
    dialog.m_strCopies.Format(u"%d", m_nCopies);
    dialog.m_bPrintTable = m_bPrintTable;
    dialog.m_bPrintFixedText = m_bPrintFixedText;
    dialog.m_bMarginWarning = m_bMarginWarning;
    dialog.m_bSkipBlankRows = m_bSkipBlankRows;
    dialog.m_nTextColor = m_nTextColor;
    m_nOriginX = m_ctrlNote.GetOriginX();
    m_nOriginY = m_ctrlNote.GetOriginY();
    dialog.m_strOriginX.Format(u"%d", m_nOriginX);
    dialog.m_strOriginY.Format(u"%d", m_nOriginY);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // toInt returns 0 for an empty text or one that is not a whole number, so such input becomes 0
    // in these five members.
    m_nRowsPerPage = QStringOf(dialog.m_strRowsPerPage).toInt();
    m_nEntryCount = QStringOf(dialog.m_strEntryCount).toInt();
    m_nCopies = QStringOf(dialog.m_strCopies).toInt();
    m_nOriginX = QStringOf(dialog.m_strOriginX).toInt();
    m_nOriginY = QStringOf(dialog.m_strOriginY).toInt();
    m_bPrintTable = dialog.m_bPrintTable;
    m_bPrintFixedText = dialog.m_bPrintFixedText;
    m_bMarginWarning = dialog.m_bMarginWarning;
    m_bSkipBlankRows = dialog.m_bSkipBlankRows;
    m_nTextColor = dialog.m_nTextColor;
    // ApplyOptions takes no arguments, so the members must hold the new values before it runs. If
    // the save fails they stay changed, and only the success message is left out.
    ApplyOptions();
    if (SaveNote()) {
        ShowPrintMessage(u"设置成功", MSGBOX_ICON_HINT);
    }
}

// The last three values are added up: 1 + 1 + 0 = 2 allows aligning and sizing, while value1 alone
// decides whether the properties item is enabled. The menus read the flags when they open; the
// buttons are switched at once.
void CNotePrintDlg::OnNoteSelectionChange(short value1, short /*value2*/, short /*value3*/,
                                          short value4, short value5, short value6) {
    m_bMultiSelect = value4 + value5 + value6 >= 2 ? 1 : 0;
    m_bObjectSelected = value1 >= 1 ? 1 : 0;
    for (int id = IDC_NOTE_ALIGN_LEFT; id <= IDC_NOTE_SAME_BOTH; ++id) {
        // Button returns null for an id in the range that has no button, so a gap is skipped.
        if (CSkinBtn* button = Button(id)) {
            button->setEnabled(m_bMultiSelect != 0);
        }
    }
}
