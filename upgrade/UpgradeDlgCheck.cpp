// The version check of the upgrade window and its version comparison.

#include "UpgradeDlg.h"

#include "CommonTool.h"
#include "XmlDoc.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinEdit.h"
#include "smallui/SkinLabel.h"

#include <vector>

namespace {

constexpr const char16_t* kProduct = u"Lumaro";
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The four parts of a version text, each cut at the text's own dots and read as the
// number of its leading digits (none reads 0); the fourth part is the rest.
std::vector<long long> VersionParts(const CString& text) {
    // For "2.0.10" the cuts give 2, 0 and 10. The third cut goes to the end and sets start to 7,
    // past the length of 6, so the missing fourth part reads 0. The result has four entries for
    // every text, and IsUpToDate indexes them without a size check.
    std::vector<long long> parts;
    int start = 0;
    for (int part = 0; part < 4; ++part) {
        int dot = part < 3 ? text.Find(u'.', start) : -1;
        const int end = dot < 0 ? text.GetLength() : dot;
        long long value = 0;
        for (int i = start; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            // Capped at every digit, so a long run of digits cannot overflow; two parts of
            // 1,000,000,000 or more compare as equal.
            value = std::min(value * 10 + (text[i] - u'0'), 1'000'000'000LL);
        }
        parts.push_back(start <= text.GetLength() ? value : 0);
        start = dot < 0 ? text.GetLength() + 1 : dot + 1;
    }
    return parts;
}

} // namespace

BOOL CUpgradeDlg::IsUpToDate(const CString& newVersion, const CString& currentVersion) {
    if (newVersion.GetLength() < 3 || currentVersion.GetLength() < 3) {
        return FALSE;
    }
    const std::vector<long long> offered = VersionParts(newVersion);
    const std::vector<long long> current = VersionParts(currentVersion);
    for (int part = 0; part < 3; ++part) {
        if (current[part] != offered[part]) {
            return current[part] > offered[part] ? TRUE : FALSE;
        }
    }
    return current[3] >= offered[3] ? TRUE : FALSE;
}

// Parses the body anew on each call, so no position carries over between values. A missing element
// and one that is present but empty both return ""; only found tells them apart.
CString CUpgradeDlg::ReadVersionValue(const CString& body, const char16_t* name, bool* found) {
    if (found != nullptr) {
        *found = false;
    }
    CXmlDoc xml;
    if (body.IsEmpty() || !xml.SetDocText(body)) {
        return CString();
    }
    xml.ResetPosition();
    if (!xml.FindChildElement(u"ver") || !xml.EnterElement() || !xml.FindChildElement(name)) {
        return CString();
    }
    if (found != nullptr) {
        *found = true;
    }
    // Blanks and line ends around a value are the file's layout, not the value.
    CString value = xml.GetChildData();
    value.Trim();
    return value;
}

void CUpgradeDlg::ShowUpToDate(const CString& current, bool wholeVersion) {
    m_lblResult->SetWindowText(!m_strWeb.IsEmpty() && !wholeVersion
                                   ? CString(u"您的软件已经是最新版本，无需升级")
                                   : CString(u"您的") + kProduct + u"软件已经是最新版本，无需升级");
    m_btnStart->hide();
    CString head;
    head.Format(u"%sV%s新增功能说明：", kProduct, wholeVersion ? current : current.Left(3));
    m_lblDescriptionHead->SetWindowText(head);
    setFocus();
}

void CUpgradeDlg::ShowUpgradeDue(const CString& newVersion, bool withWeb) {
    CString result;
    result.Format(u"您可以升级至：V%s", newVersion);
    m_lblResult->SetWindowText(result);
    m_lblResult->SetTextColor(kBlue);
    CString head;
    if (withWeb) {
        head.Format(u"最新版本V%s最新升级功能说明：", newVersion);
    } else {
        head.Format(u"%sV%s最新升级功能说明：", kProduct, newVersion);
    }
    m_lblDescriptionHead->SetWindowText(head);
}

void CUpgradeDlg::CheckVersion() {
    const CString current = CCommonTool::GetMainProgramVersion();
    const CString body = CCommonTool::HttpGetText(m_strVersionUrl, FALSE);
    ReadVersionValue(body, u"old", nullptr);
    CString newVersion = ReadVersionValue(body, u"new", nullptr);
    bool hasFileName = false;
    const CString fileName = ReadVersionValue(body, u"filename", &hasFileName);
    const CString link = ReadVersionValue(body, u"link", nullptr);
    const CString description = ReadVersionValue(body, u"description", nullptr);
    if (!description.IsEmpty()) {
        m_editDescription->SetNumberText(description);
    }

    if (!m_strInstallerPath.IsEmpty()) {
        if (newVersion.IsEmpty()) {
            m_btnStart->hide();
            smallui::ShowMsgBox(u"", u"连接升级服务器失败，请确认网络连接后重试！", 0x60, 0);
            return;
        }
        // Any difference counts here, a lower version too, unlike the ordering applied further
        // down.
        if (current != newVersion) {
            ShowUpgradeDue(newVersion, false);
            m_strNewVersion = newVersion;
            // A package path was given, so the message that DownloadThreadProc posts after a good
            // download is posted at once, and no download runs.
            PostMessage(this, WM_UPGRADE_DOWNLOADDONE, 1, 0);
            return;
        }
        ShowUpToDate(current, true);
        return;
    }

    // Empty covers a failed fetch, a text that does not parse and a missing or blank element
    // alike.
    if (newVersion.IsEmpty()) {
        m_btnStart->hide();
        smallui::ShowMsgBox(u"", u"连接升级服务器失败，请确认网络连接正常后重试!", 0x40, 0);
        return;
    }
    if (IsUpToDate(newVersion, current)) {
        ShowUpToDate(current, false);
        return;
    }
    ShowUpgradeDue(newVersion, !m_strWeb.IsEmpty());
    m_strNewVersion = newVersion;
    if (hasFileName) {
        m_strFileName = fileName;
    }
    // Until here the member held the address of the version file. OnStartUpgrade downloads from
    // this member, so it must hold the package's link before the start button is used; the link's
    // last piece also serves as file name when none is set.
    m_strVersionUrl = link;
    setFocus();
}
