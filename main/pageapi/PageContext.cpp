/*
 * Implements the right checks, the settings load, the figures notification and the plain versions
 * of what the main dialog overrides. The prompting check and the two list checks all go through
 * CheckRight, which fetches the user's document from m_db and parses it into m_xmlRight.
 * LoadSysSetting reads the decimal places first and makes the format strings from them.
 * AddFiguresWatcher collects callbacks, which NotifyFiguresChanged later runs for the pages still
 * alive.
 */
#include "PageContext.h"

#include "CommonTool.h"
#include "FunctionPage.h"
#include "LogLine.h"
#include "PermissionDoc.h"
#include "ProgramFolder.h"

#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

struct CPageContext::FiguresWatcher {
    QPointer<QObject> page; // cleared when the page goes with its tab
    UINT figures = 0;
    std::function<void()> changed;
};

CPageContext::CPageContext() : m_timeStart(CTime::GetCurrentTime()) {}

// Defaulted here because the vector of FiguresWatcher can be destroyed only where that struct is
// complete.
CPageContext::~CPageContext() = default;

int CPageContext::IsOnlineAccountBound() {
    return m_sysBll.isRegisterBondLocal(m_db, m_strUserName);
}

bool CPageContext::CheckRight(CString code) {
    if (m_bIsAdmin) {
        return true;
    }
    if (code.IsEmpty()) {
        return true;
    }
    // An empty document has no item root, so a user who is no administrator is refused every code
    // until InitRightXml has stored one.
    const CString document = m_sysBll.GetXmlFromDataBase(m_db, m_strUserID);
    return CheckRightInDocument(m_xmlRight, document, code);
}

bool CPageContext::CheckRightWithPrompt(CString code) {
    if (code.IsEmpty() || CheckRight(code)) {
        return true;
    }
    if (m_rightPrompt) {
        m_rightPrompt(u"提示信息", u"您没有相应的权限！");
    } else {
        WriteLogFormat(u"CheckRightWithPrompt: %s 您没有相应的权限！", code);
    }
    return false;
}

bool CPageContext::CheckAnyRight(CString codes) {
    const std::vector<CString> pieces = SplitRightCodes(codes);
    // Needed because the loop below would answer false for a list without codes; CheckAllRights
    // gets its true from a loop that runs zero times.
    if (pieces.empty()) {
        return true;
    }
    for (const CString& piece : pieces) {
        if (CheckRight(piece)) {
            return true;
        }
    }
    return false;
}

bool CPageContext::CheckAllRights(CString codes) {
    for (const CString& piece : SplitRightCodes(codes)) {
        if (!CheckRight(piece)) {
            return false;
        }
    }
    return true;
}

void CPageContext::InitRightXml() {
    // A stored document is left alone, so rights changed since are not reset to the defaults.
    if (!m_sysBll.GetXmlFromDataBase(m_db, m_strUserID).IsEmpty()) {
        return;
    }
    try {
        const CString document = BuildResourceTreeXml(m_db, m_strUserID);
        if (m_sysBll.InsertXmlToDataBase(m_db, document, m_strUserID) != 1) {
            WriteLogFormat(u"CAWMainDlg::InitRightXml() 保存权限失败 %s", m_strUserID);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::InitRightXml() %s", e.errorMessage());
    }
}

CString CPageContext::MakeNumberFormat(int decimals) {
    CString format;
    // "%%" leaves a literal percent sign: 2 gives "%.02f", and 0 gives "%.00f", which prints no
    // decimals.
    format.Format(u"%%.0%df", decimals);
    return format;
}

BOOL CPageContext::IsVersion1Installed() {
    const CString path = GetProgramFolder() + u"1.0/AWMain.exe";
    if (!PathFileExists(path)) {
        return FALSE;
    }
    const CString version = CCommonTool::GetFileVersion(path.GetString());
    // The file alone is not enough: its version text must begin with 1, so "1.2" counts and "2.0"
    // does not.
    return !version.IsEmpty() && version.GetAt(0) == u'1';
}

void CPageContext::LoadSysSetting() {
    try {
        int* const decimals[] = {&m_nPriceDecimal, &m_nCountDecimal, &m_nMoneyDecimal};
        const char16_t* const keys[] = {u"PriceDecimalDot", u"CountDecimalDot", u"MoneyDecimalDot"};
        // The settings page offers these ranges; anything else (a hand-edited or damaged
        // row) would make formats no page can lay out.
        const int lowest[] = {2, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const CString text = m_sysBll.GetSysSetting(m_db, keys[i]);
            // An empty setting means 2. A stored "9" is cut to 6, and "0" becomes 2 for prices but
            // stays 0 for quantities and money; text without leading digits reads as 0 and is
            // treated alike.
            const int value = text.IsEmpty() ? 2 : _wtoi(text);
            *decimals[i] = std::clamp(value, lowest[i], kMaxDecimals);
        }
        const CString mode = m_sysBll.GetSysSetting(m_db, u"AccountMode");
        if (mode == u"0") {
            m_nAccountMode = 0;
        } else if (mode == u"1") {
            m_nAccountMode = 1;
        } else {
            // Without a stored "0" or "1" the mode follows the older edition: 1 when it is
            // installed, else 0.
            m_nAccountMode = IsVersion1Installed() ? 1 : 0;
        }
        m_bProdCode = m_sysBll.GetSysSettingForint(m_db, u"IsProdCode", 0) != 0;
        m_bStockWarning = m_sysBll.GetSysSettingForint(m_db, u"IsStockWarning", 0) != 0;
        m_bCheckPrice = m_sysBll.GetSysSettingForint(m_db, u"IsCheckPrice", 0) != 0;
        // The formats come after the loop, since they must be made from the clamped decimal
        // places.
        m_strPriceFmt = MakeNumberFormat(m_nPriceDecimal);
        m_strMoneyFmt = MakeNumberFormat(m_nMoneyDecimal);
        m_strCountFmt = MakeNumberFormat(m_nCountDecimal);
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
    } catch (const std::exception&) {
        WriteLogLine(u"CAWMainDlg::LoadSysSetting() 异常.");
    }
}

void CPageContext::AddFiguresWatcher(QObject* page, UINT figures, std::function<void()> changed) {
    // A null page, an empty mask or an empty callback could never be told anything, so it is not
    // stored. Repeated calls are not merged: a page added twice is told twice.
    if (page != nullptr && figures != 0 && changed) {
        m_figuresWatchers.push_back({page, figures, std::move(changed)});
    }
}

void CPageContext::NotifyFiguresChanged(UINT figures, const CFunctionPage* from) {
    // A page told may close another tab while it reads: work on a copy of the list.
    std::vector<FiguresWatcher> watchers;
    watchers.reserve(m_figuresWatchers.size());
    for (const FiguresWatcher& watcher : m_figuresWatchers) {
        if (!watcher.page.isNull()) {
            watchers.push_back(watcher);
        }
    }
    // Drops the watchers of destroyed pages, and does so before any callback runs. A watcher added
    // by a callback therefore stays in the member list, but is first told at the next change.
    m_figuresWatchers = watchers;
    for (const FiguresWatcher& watcher : watchers) {
        // The page is tested again because an earlier callback may have destroyed it, which clears
        // the QPointer in the copy too. The masks need one bit in common: a change of 0x5 (stock
        // and partners) reaches a watcher of 0x4, not one of 0x8.
        if (!watcher.page.isNull() && watcher.page.data() != static_cast<const QObject*>(from) &&
            (watcher.figures & figures) != 0) {
            watcher.changed();
        }
    }
}

void CPageContext::PostRedrawControl(QWidget* parent, QWidget* control) {
    if (parent != nullptr && control != nullptr) {
        // geometry() is in the parent's coordinates, as update() expects; the repaint itself
        // follows from the event loop.
        parent->update(control->geometry());
    }
}

void CPageContext::PaintControlText(QPainter* dc, QWidget* /*parent*/, QWidget* control,
                                    const QFont* font) {
    if (dc == nullptr || control == nullptr) {
        return;
    }
    if (font != nullptr) {
        dc->setFont(*font);
    }
    // The control must be a direct child of the painted widget, or its geometry would not fit the
    // painter's coordinates. The text is read as a Qt property, so labels, buttons and line edits
    // all work here.
    dc->drawText(control->geometry(), Qt::AlignLeft | Qt::AlignVCenter,
                 control->property("text").toString());
    control->hide();
}

void CPageContext::OpenFunction(int /*nSource*/, CString strName, int /*nReserved*/) {
    WriteLogFormat(u"CPageContext::OpenFunction() %s: no router", strName);
}

QWidget* CPageContext::FindTabWindow(CString /*name*/) {
    return nullptr;
}

void CPageContext::ActivateTab(CString /*name*/) {}
