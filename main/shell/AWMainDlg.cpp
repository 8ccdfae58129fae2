#include "AWMainDlg.h"

#include "AccountSetDB.h"
#include "CommonTool.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "ServiceSupport.h"
#include "SkinFonts.h"
#include "UserLoginDlg.h"
#include "WndSkin.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

CAWMainDlg* g_pMainDlg = nullptr;

void TraceStartup(const char* event) {
    const char* trace = std::getenv("LUMARO_TEST_TRACE");
    if (trace != nullptr && std::strcmp(trace, "1") == 0) {
        std::fprintf(stderr, "lumaro: %s\n", event);
        std::fflush(stderr);
    }
}

CAWMainDlg::CAWMainDlg(QWidget* parent) : CMessageWindow<QDialog>(parent) {
    g_pMainDlg = this;
    m_fonts[0] = SkinFont(12, 400);
    m_fonts[1] = SkinFont(12, 400);
    m_fonts[2] = SkinFont(12, 400, true);
    m_pFontNormal = &m_fonts[0];
    m_pFontText = &m_fonts[1];
    m_pFontUnderline = &m_fonts[2];
    m_fontBold = SkinFont(13, 700);
    SetRightPrompt([](const CString& caption, const CString& text) {
        ShowMsgBox(caption, text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, nullptr);
    });
}

CAWMainDlg::~CAWMainDlg() {
    Shutdown();
}

CString CAWMainDlg::MainCaption() {
    return CString(u"Lumaro") + CCommonTool::GetFileVersion();
}

bool CAWMainDlg::OpenDataBase(CString& error) {
    CAccountSetDB accountSet(m_db, m_dbWeb);
    return accountSet.OpenDataBase(error);
}

void CAWMainDlg::CloseDataBases() {
    try {
        m_db.close();
        m_dbWeb.close();
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
    }
}

bool CAWMainDlg::OnInitDialog() {
    CString error;
    if (!OpenDataBase(error)) {
        // Going on would run every page on a missing or half-made account set.
        CloseDataBases();
        ShowMsgBox(u"错误", CString(u"打开账套失败：") + error, MSGBOX_ICON_WARNING,
                   MSGBOX_BUTTONS_OK, nullptr);
        return false;
    }
    TraceStartup("databases open");

    {
        CUserLoginDlg login(m_db, m_dbWeb, this);
        m_pLoginDlg = &login;
        TraceStartup("login shown");
        const int result = login.DoModal();
        m_pLoginDlg = nullptr;
        if (result != QDialog::Accepted) {
            TraceStartup("login cancelled");
            CloseDataBases();
            return false;
        }
        m_strUserName = login.m_strUserName;
        m_strUserID = login.m_strUserID;
        m_bIsAdmin = login.m_bIsAdmin ? 1 : 0;
    }
    TraceStartup("logged in");

    try {
        CppSQLite3Query query =
            m_db.execQuery(u"SELECT SettingVal FROM  SysSetting  WHERE SettingType = 'IsProdCode'");
        if (query.eof()) {
            m_sysBll.UpdateSysSetting(m_db, u"IsProdCode", u"1");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::OnInitDialog() %s", e.errorMessage());
    }
    LoadSysSetting();
    m_strShopName = m_sysBll.GetSystemInfo(m_db, u"CompanyName");
    InitRightXml();

    setWindowTitle(QString::fromStdU16String(MainCaption().str()));
    AttachWindowSkin(this, TRUE, FALSE);
    resize(DefaultWidth, DefaultHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(DefaultWidth / 2, DefaultHeight / 2));
    }
    return true;
}

int CAWMainDlg::DoModal() {
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    TraceStartup("main window shown");
    loop.exec();
    Shutdown();
    return result();
}

void CAWMainDlg::RaiseMainWindow() {
    TraceStartup("raise requested");
    QWidget* window = m_pLoginDlg != nullptr ? static_cast<QWidget*>(m_pLoginDlg) : this;
    if (!window->isVisible() && window == this) {
        return; // not up yet: nothing to raise
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

LRESULT CAWMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SKIN_PAINTCONTENT && wParam != 0 && lParam != 0) {
        OnPaintContent(*reinterpret_cast<QPainter*>(wParam),
                       *reinterpret_cast<const QRect*>(lParam));
        return 1;
    }
    return 0;
}

void CAWMainDlg::OnPaintContent(QPainter& dc, const QRect& client) {
    dc.setPen(QColor(0x3C, 0x3C, 0x3C));
    dc.setFont(m_fontBold);
    const QRect top(client.left() + 20, client.top() + CWndSkin::CaptionHeight + 10,
                    client.width() - 40, 24);
    dc.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdU16String(m_strShopName.str()));
    dc.setFont(*m_pFontNormal);
    dc.drawText(client, Qt::AlignCenter, QStringLiteral("功能页面尚未提供"));
}

void CAWMainDlg::Shutdown() {
    if (m_bShutDown) {
        return;
    }
    m_bShutDown = true;
    if (m_db.isOpen()) {
        const auto seconds = CTime::GetCurrentTime().GetTime() - m_timeStart.GetTime();
        const double hours = static_cast<double>(seconds) / 3600.0;
        m_sysBll.AddUsedHour(m_db, hours);
    }
    CloseDataBases();
}
