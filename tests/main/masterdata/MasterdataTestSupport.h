#pragma once

// A logged-in main window on a fresh account set, a shown host window with an edit for
// the drop-downs to hang under, and rows written straight into the account set.

#include "BaseBLL.h"
#include "MainWindowTestSupport.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "WindowMessage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <vector>

// The host of the anchors; records the numbered messages its children send it.
class AnchorHost : public CMessageWindow<QWidget> {
public:
    AnchorHost() {
        resize(420, 360);
        edit = new CSkinEdit(this);
        edit->setGeometry(20, 20, 120, 22);
        other = new CSkinEdit(this);
        other->setGeometry(20, 300, 120, 22);
    }
    LRESULT OnMessage(UINT message, WPARAM, LPARAM lParam) override {
        messages.push_back(message);
        texts.push_back(lParam != 0 ? *reinterpret_cast<const CString*>(lParam) : CString());
        return 0;
    }
    CSkinEdit* edit;
    CSkinEdit* other;
    std::vector<UINT> messages;
    std::vector<CString> texts;
};

class MasterdataTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_host = std::make_unique<AnchorHost>();
        m_host->move(100, 100);
        m_host->show();
        m_host->activateWindow();
        QApplication::setActiveWindow(m_host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
        m_host->edit->setFocus();
        QApplication::processEvents();
    }

    void TearDown() override {
        m_host.reset();
        MainWindowTest::TearDown();
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    int CategoryID(const CString& name) {
        return Db().execScalar(u"select ifnull(max(ID), 0) from AdvancedBaseData where "
                               u"BaseName=? and BaseType=1",
                               name);
    }

    // A category under the named parent through the business logic.
    int AddCategory(const CString& name, const CString& parent = u"全部类别") {
        CString error;
        EXPECT_EQ(0, CBaseBLL().InsertADBaseData(Db(), name, 1, CategoryID(parent), error))
            << error.ToUtf8();
        return CategoryID(name);
    }

    // A category row with a parent ID as given, checked by nothing.
    int AddRawCategory(const CString& name, int parentID) {
        Db().execDML(u"insert into AdvancedBaseData (BaseName, SearchCode, BaseType, ParentID, "
                     u"Level) values (?, '', 1, ?, 1)",
                     name, parentID);
        return static_cast<int>(Db().lastRowId());
    }

    int UnitID(const CString& name) {
        return Db().execScalar(
            u"select ifnull(min(ID), 0) from BaseData where BaseName=? and BaseType=2", name);
    }

    int AddUnit(const CString& name, const CString& searchCode) {
        Db().execDML(u"insert into BaseData (BaseName, SearchCode, BaseType) values (?, ?, 2)",
                     name, searchCode);
        return UnitID(name);
    }

    // secUnitID 0: no second unit.
    void AddProduct(const CString& name, const CString& searchCode, int unitID, int secUnitID,
                    int typeID = 2) {
        Db().execDML(u"insert into Products (ProductName, ProductCode, SearchCode, UnitID, "
                     u"UnitName, TypeID, TypeName, IsLocal, SecUnitID) values "
                     u"(?, ?, ?, ?, '', ?, '', 1, ?)",
                     name, name, searchCode, unitID, typeID, secUnitID);
    }

    // Key presses carrying each character, Chinese ones too (as an input method delivers them).
    static void TypeText(QWidget* target, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }

    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
    }

    std::unique_ptr<AnchorHost> m_host;
};
