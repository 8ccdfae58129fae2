// Every page of the router and the pop-ups its drop arrows open, the main menu and the lock
// screen, on a real X server with a window manager at the screen's size, saved as
// pictures in build-<dir>/tests/screenshots/looks-<width>x<height>/ and checked where a
// rule can be checked: no skinned button narrower or lower than its picture, list rows at
// least as high as their font's line, no key-colour (magenta) pixel on the screen,
// balloons inside the screen, off the control they point at and the labels beside it, their
// stems at the control, date boxes' drop buttons in the skin, chart labels apart and axis
// steps round.

#include "DropDownPopup.h"
#include "FunctionTable.h"
#include "ListPickerDlg.h"
#include "MSChart.h"
#include "MainMenuDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "PPToolTip.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "ReceiptPaymentDlg.h"
#include "RowHeightDelegate.h"
#include "ScriptedMsgBox.h"
#include "ShopBuilders.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinDateDrop.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace {

std::filesystem::path ShotFolder(const QSize& screen) {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots" /
        QStringLiteral("looks-%1x%2").arg(screen.width()).arg(screen.height()).toStdString();
    std::filesystem::create_directories(folder);
    return folder;
}

bool Shown(const QWidget* widget) {
    return widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

// A name for messages: the class and the text or object name.
std::string Describe(const QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        name += " \"" + button->text().toStdString() + "\"";
    }
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return name + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
           std::to_string(widget->width()) + "x" + std::to_string(widget->height());
}

// A picture-only button shows its picture whole; a button with text and a stretched
// picture keeps room for both end caps.
void ExpectPicturesFit(QWidget* root, const std::string& where) {
    for (CSkinBtn* button : root->findChildren<CSkinBtn*>()) {
        const QImage& picture = button->StateBitmap(CSkinBtn::StateNormal);
        if (!Shown(button) || picture.isNull()) {
            continue;
        }
        if (button->text().isEmpty()) {
            EXPECT_GE(button->width(), picture.width()) << where << ": " << Describe(button);
            EXPECT_GE(button->height(), std::min(picture.height(), 20))
                << where << ": " << Describe(button);
        } else {
            EXPECT_GE(button->width(), std::min(picture.width(), 2 * button->CapWidth()))
                << where << ": " << Describe(button);
        }
    }
    for (CSkinBitmapButton* button : root->findChildren<CSkinBitmapButton*>()) {
        if (Shown(button)) {
            // Nine parts with ten-pixel borders.
            EXPECT_GE(button->width(), 20) << where << ": " << Describe(button);
            EXPECT_GE(button->height(), 20) << where << ": " << Describe(button);
        }
    }
}

// Each row of a list, tree or drop list at least as high as a line of its font.
void ExpectRowsFitTheFont(QWidget* root, const std::string& where) {
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!Shown(view) || view->model() == nullptr || view->model()->rowCount() == 0 ||
            view->inherits("CSpreadGrid") || view->parentWidget()->inherits("CSpreadGrid")) {
            continue;
        }
        const QModelIndex first = view->model()->index(0, 0);
        const int shown = view->visualRect(first).height();
        if (shown <= 0) {
            continue; // scrolled out or a hidden column
        }
        EXPECT_GE(shown, FontLineHeight(view->font())) << where << ": " << Describe(view);
    }
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (Shown(combo) && combo->count() > 0) {
            EXPECT_GE(combo->view()->sizeHintForRow(0), FontLineHeight(combo->font()))
                << where << ": " << Describe(combo);
        }
    }
}

// A drop-down pop-up's list reaches its right edge: no white band beside the columns.
void ExpectPopupColumnsFill(QWidget* root, const std::string& where) {
    QList<CDropDownPopup*> popups = root->findChildren<CDropDownPopup*>();
    if (auto* self = qobject_cast<CDropDownPopup*>(root)) {
        popups.push_back(self);
    }
    for (CDropDownPopup* popup : popups) {
        if (!Shown(popup)) {
            continue;
        }
        for (QTableView* list : popup->findChildren<QTableView*>()) {
            if (!Shown(list) || list->model() == nullptr || list->model()->rowCount() == 0) {
                continue;
            }
            int columns = 0;
            for (int column = 0; column < list->model()->columnCount(); ++column) {
                columns += list->isColumnHidden(column) ? 0 : list->columnWidth(column);
            }
            EXPECT_GE(columns, list->viewport()->width()) << where << ": " << Describe(list);
        }
    }
}

// The whole text of a date box shows beside its drop button.
void ExpectDatesUncut(QWidget* root, const std::string& where) {
    for (QDateTimeEdit* box : root->findChildren<QDateTimeEdit*>()) {
        auto* field = box->findChild<QLineEdit*>();
        if (!Shown(box) || field == nullptr) {
            continue;
        }
        // The field keeps two pixels of margin on each side; the glyphs' ink must fit.
        const int needed = field->fontMetrics().tightBoundingRect(box->text()).width() + 4;
        EXPECT_LE(needed, field->width())
            << where << ": " << Describe(box) << " " << box->text().toStdString();
    }
}

// A date box's drop button is the skin's: its picture covers the slot right of the text.
void ExpectDateButtonsSkinned(QWidget* root, const std::string& where) {
    for (QDateTimeEdit* box : root->findChildren<QDateTimeEdit*>()) {
        auto* field = box->findChild<QLineEdit*>();
        if (!Shown(box) || !box->calendarPopup() || field == nullptr) {
            continue;
        }
        auto* drop = box->findChild<CSkinDateDrop*>();
        ASSERT_TRUE(drop != nullptr && Shown(drop)) << where << ": " << Describe(box);
        EXPECT_LE(drop->geometry().left(), field->geometry().right() + 1)
            << where << ": " << Describe(box);
        EXPECT_GE(drop->geometry().right(), box->width() - 2) << where << ": " << Describe(box);
        const QImage* picture =
            CSkinImageCache::GetInstance()->GetBitmap(CStringOf(drop->PicturePath()));
        EXPECT_TRUE(picture != nullptr && !picture->isNull()) << where;
    }
}

// "至" between two date boxes: as wide as its glyph and two pixels clear of both boxes.
void ExpectToLabelsClear(QWidget* root, const std::string& where) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!Shown(label) || label->text() != QStringLiteral("至")) {
            continue;
        }
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << where << ": " << Describe(label);
        const QRect slot = label->geometry();
        for (QDateTimeEdit* box : label->parentWidget()->findChildren<QDateTimeEdit*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            const QRect near = box->geometry();
            if (!Shown(box) || near.bottom() < slot.top() || near.top() > slot.bottom()) {
                continue;
            }
            const int gap = near.left() > slot.left() ? near.left() - slot.right() - 1
                                                      : slot.left() - near.right() - 1;
            EXPECT_GE(gap, 2) << where << ": " << Describe(label) << " beside " << Describe(box);
        }
    }
}

void ExpectNoKeyColour(const QImage& shot, const std::string& where) {
    int found = 0;
    QPoint first;
    for (int y = 0; y < shot.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFF00FF) {
                if (found++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    EXPECT_EQ(0, found) << where << ": magenta first at " << first.x() << "," << first.y();
}

bool IsRoundStep(double step) {
    if (!(step > 0)) {
        return false;
    }
    const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / magnitude;
    return std::fabs(factor - 1) < 1e-9 || std::fabs(factor - 2) < 1e-9 ||
           std::fabs(factor - 5) < 1e-9;
}

void ExpectChartsReadable(QWidget* root, const std::string& where) {
    for (CMSChart* chart : root->findChildren<CMSChart*>()) {
        if (!Shown(chart)) {
            continue;
        }
        const std::vector<QRectF> rects = chart->ShownLabelRects();
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(rects[i].intersects(rects[j]))
                    << where << ": labels " << i << ", " << j;
            }
        }
        if (chart->GetChartType() == CMSChart::ChartTypeBar && chart->ShownPointCount() > 0) {
            EXPECT_TRUE(IsRoundStep(chart->AxisStep())) << where << ": " << chart->AxisStep();
        }
    }
}

} // namespace

class LooksOnXTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "the looks are checked on a real X server (xvfb-run)";
        }
        m_screen = QGuiApplication::primaryScreen()->geometry().size();
        m_folder = ShotFolder(m_screen);
        // A modal window nobody answers would stop the walk: close it.
        m_modalCloser.setInterval(200);
        QObject::connect(&m_modalCloser, &QTimer::timeout, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu->close();
            }
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Any window of the walk: no one button closes them all.
                modal->reject();
            }
        });
        m_modalCloser.start();
    }

    void TearDown() override {
        m_modalCloser.stop();
        MainWindowTest::TearDown();
    }

    // A small shop: products of very different values, partners, an account, bills of
    // this month.
    void FillShop() {
        CppSQLite3DB& db = m_dialog->m_db;
        const struct {
            const char16_t* name;
            const char16_t* code;
            double count;
            double price;
        } products[] = {{u"电视机 42寸", u"TV42", 20, 2300.0}, {u"冰箱 BCD-215", u"BX215", 8, 1850},
                        {u"洗衣机", u"XYJ01", 12, 1280.5},     {u"微波炉", u"WBL20", 30, 399},
                        {u"电池 5号", u"DC5", 200, 2.5},       {u"插座", u"CZ3", 60, 18.8},
                        {u"灯泡 9W", u"DP9", 150, 6.2}};
        for (const auto& product : products) {
            NewProduct(db, product.name, product.code, product.count, product.price);
            // Its stock row with limits, as the product page saves it.
            EXPECT_TRUE(CProductsBLL().AddStockProducts(db, product.name, u"默认仓库", u"个",
                                                        AmountText(product.count),
                                                        AmountText(product.count), u"100", u"10"));
        }
        AddPartner(db, u"老王五金店", u"老王五金店有限公司", u"LWWJ", 1);
        AddPartner(db, u"张记百货", u"张记百货商行", u"ZJBH", 1);
        AddPartner(db, u"大华电器", u"大华电器批发部", u"DHDQ", 2);
        AddAccount(db, u"工商银行", u"5000");
        const CString today =
            CStringOf(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        BillInput purchase;
        purchase.kind = u"1";
        purchase.account = u"现金";
        purchase.date = today;
        purchase.partner = u"大华电器";
        purchase.lines = {{u"TV42", u"电视机 42寸", u"个", 2000.0, 5, u""},
                          {u"DC5", u"电池 5号", u"个", 1.5, 100, u""}};
        Purchase(db, purchase);
        const struct {
            const char16_t* partner;
            const char16_t* code;
            const char16_t* name;
            double price;
            double count;
        } sales[] = {{u"老王五金店", u"TV42", u"电视机 42寸", 2600, 3},
                     {u"张记百货", u"WBL20", u"微波炉", 459, 2},
                     {u"老王五金店", u"DC5", u"电池 5号", 3.5, 40},
                     {u"张记百货", u"CZ3", u"插座", 25, 6},
                     {u"老王五金店", u"DP9", u"灯泡 9W", 8.5, 10}};
        for (const auto& line : sales) {
            BillInput sale;
            sale.account = u"现金";
            sale.date = today;
            sale.partner = line.partner;
            sale.lines = {{line.code, line.name, u"个", line.price, line.count, u""}};
            Sale(db, sale);
        }
    }

    // Saves the screen and runs the checks over the main window and every shown pop-up.
    void ShootAndCheck(const std::string& name) {
        QApplication::processEvents();
        QTest::qWait(150); // the window manager maps and the pages paint
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
                QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << name;
        EXPECT_TRUE(shot.save(QString::fromStdString((m_folder / (name + ".png")).string())));
        ExpectNoKeyColour(shot, name);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!Shown(window)) {
                continue;
            }
            ExpectPicturesFit(window, name);
            ExpectRowsFitTheFont(window, name);
            ExpectChartsReadable(window, name);
            ExpectPopupColumnsFill(window, name);
            ExpectDatesUncut(window, name);
            ExpectDateButtonsSkinned(window, name);
            ExpectToLabelsClear(window, name);
        }
        ExpectBalloonsPlaced(name);
    }

    // Each balloon shown lies inside the screen's work area and off the control it points at.
    void ExpectBalloonsPlaced(const std::string& name) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* balloon = qobject_cast<CPPToolTip*>(window);
            if (balloon == nullptr || !balloon->isVisible()) {
                continue;
            }
            const QRect placed = balloon->frameGeometry();
            EXPECT_TRUE(available.contains(placed))
                << name << ": balloon at " << placed.x() << "," << placed.y() << " "
                << placed.width() << "x" << placed.height();
            for (const TipRequest& tip : m_tips.Tips()) {
                if (!tip.shown || tip.text != balloon->ShownText()) {
                    continue;
                }
                balloon->hide(); // to find the control under the point
                QWidget* control = QApplication::widgetAt(tip.point);
                balloon->show();
                if (control != nullptr && !control->isWindow()) {
                    const QRect rect(control->mapToGlobal(QPoint(0, 0)), control->size());
                    EXPECT_FALSE(placed.intersects(rect))
                        << name << ": balloon over " << Describe(control);
                }
            }
            ExpectStemAtItsControl(balloon, name);
        }
    }

    // A balloon beside a control points its stem at it, just off its edge, and leaves the
    // labels around it readable.
    void ExpectStemAtItsControl(CPPToolTip* balloon, const std::string& name) {
        const CPPToolTip::BalloonPlace& place = balloon->ShownPlace();
        if (place.stem == CPPToolTip::StemSide::None) {
            return;
        }
        const QPoint tip = place.Tip();
        const QPoint beyond = place.stem == CPPToolTip::StemSide::Top      ? QPoint(0, -6)
                              : place.stem == CPPToolTip::StemSide::Bottom ? QPoint(0, 6)
                              : place.stem == CPPToolTip::StemSide::Left   ? QPoint(-6, 0)
                                                                           : QPoint(6, 0);
        balloon->hide();
        QWidget* control = QApplication::widgetAt(tip + beyond);
        balloon->show();
        ASSERT_TRUE(control != nullptr && !control->isWindow())
            << name << ": the stem at " << tip.x() << "," << tip.y() << " points at nothing";
        const QRect placed = balloon->frameGeometry();
        EXPECT_FALSE(placed.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
            << name << ": balloon over " << Describe(control);
        // Where every side is taken, even with the text wrapped (a button at the screen's
        // edge with a label and buttons below it and a box beside it), the balloon says so.
        if (!place.clear) {
            return;
        }
        for (QLabel* label : control->window()->findChildren<QLabel*>()) {
            if (Shown(label) && !label->text().trimmed().isEmpty() && label->height() <= 40 &&
                label != control) {
                const QRect at(label->mapToGlobal(QPoint(0, 0)), label->size());
                EXPECT_FALSE(placed.intersects(at)) << name << ": balloon over " << Describe(label)
                                                    << " " << label->text().toStdString();
            }
        }
    }

    // The account picker of a receipt or payment form from the "…" cell of its first and
    // last whole row.
    void OpenAccountPickers(CReceiptPaymentDlg* form, const std::string& name) {
        CSpreadGrid* grid = form->m_pGridAccounts;
        QWidget* cells = grid->findChild<QTableView*>()->viewport();
        int last = 1;
        while (last < grid->GetMaxRows() && grid->GetCellRect(1, last + 1).isValid() &&
               grid->GetCellRect(1, last + 1).bottom() < grid->height() - 2) {
            ++last;
        }
        for (const int row : {1, last}) {
            ClosePopups();
            const QRect cell = grid->GetCellRect(CReceiptPaymentDlg::ColAccountBtn, row);
            QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(grid, cell.center()));
            ASSERT_TRUE(form->m_pAccountPicker != nullptr && form->m_pAccountPicker->isVisible())
                << name << ": row " << row;
            ShootAndCheck(name + "_account" + std::to_string(row));
        }
        ClosePopups();
    }

    // Hides every pop-up but the main window.
    void ClosePopups() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != m_dialog.get() && window->isVisible() &&
                qobject_cast<CPPToolTip*>(window) == nullptr) {
                window->hide();
            }
        }
        for (CDropDownPopup* popup : m_dialog->findChildren<CDropDownPopup*>()) {
            popup->hide();
        }
        QApplication::processEvents();
    }

    // The drop-arrow buttons of a page: their picture is the arrow's.
    std::vector<CSkinBtn*> DropArrows(QWidget* page) {
        const QImage arrow = CSkinPaint::LoadImageAsBitmap(CSkinPaint::GetAppPath() +
                                                           u"\\Skin2\\droparrow_normal.bmp");
        std::vector<CSkinBtn*> arrows;
        for (CSkinBtn* button : page->findChildren<CSkinBtn*>()) {
            if (Shown(button) && button->isEnabled() && !arrow.isNull() &&
                button->StateBitmap(CSkinBtn::StateNormal) == arrow) {
                arrows.push_back(button);
            }
        }
        return arrows;
    }

    QSize m_screen;
    std::filesystem::path m_folder;
    QTimer m_modalCloser;
    CTipRecorder m_tips;
};

TEST_F(LooksOnXTest, EveryPageAndItsPopupsLookRight) {
    CScriptedMsgBox answers({}, MSGBOX_RESULT_CANCEL);
    ASSERT_TRUE(LogIn());
    FillShop();
    m_dialog->SetShopName(u"老王五金店");
    m_dialog->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    ShootAndCheck("home");

    int index = 0;
    for (const FunctionEntry& entry : CFunctionTable::TabPages()) {
        const std::string name = QStringLiteral("%1_%2")
                                     .arg(++index, 2, 10, QLatin1Char('0'))
                                     .arg(QString::fromUtf16(entry.op))
                                     .toStdString();
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        m_tips.Clear();
        m_dialog->OpenFunction(1, entry.name);
        Flush();
        QWidget* page = m_dialog->m_tabBar->FindTabWindow(entry.name);
        if (page == nullptr) {
            continue; // a function this build only names
        }
        ShootAndCheck(name);
        if (auto* form = qobject_cast<CReceiptPaymentDlg*>(page)) {
            OpenAccountPickers(form, name);
        }
        int popup = 0;
        for (CSkinBtn* arrow : DropArrows(page)) {
            ClosePopups();
            QTest::mouseClick(arrow, Qt::LeftButton);
            ShootAndCheck(name + "_popup" + std::to_string(++popup));
        }
        ClosePopups();
    }

    // The main menu and the lock screen.
    QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
    ShootAndCheck("main_menu");
    ClosePopups();
    m_dialog->m_bLocked = TRUE;
    m_dialog->LockScreen();
    ShootAndCheck("locked");
}
