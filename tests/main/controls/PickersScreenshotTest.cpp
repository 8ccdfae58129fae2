// The pickers open under their fields of a page, rendered offscreen into
// screenshots/pickers_open.png of the build folder for a look by eye.

#include "AutoCompleteEdit.h"
#include "AutoCompleteList.h"
#include "DatePeriodDlg.h"
#include "DropListDlg.h"
#include "ListPickerDlg.h"
#include "NumberEdit.h"
#include "PickerTestSupport.h"
#include "SkinEdit.h"
#include "SkinLabel.h"

#include <QDateEdit>
#include <QDir>
#include <QPainter>

#include <memory>

namespace {

class PickersScreenshotTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        // Checked before use, so that an empty path ends SetUp here. The folder is set after the
        // base SetUp and is therefore the one in force during the test.
        ASSERT_FALSE(BuiltProgramFolder().empty());
        SetProgramFolder(CString(BuiltProgramFolder()));
    }
};

// Draws a window at its place on the screen, shifted so that origin becomes the picture's corner.
// The window must be top-level, since geometry() of a child is relative to its parent. grab()
// renders the widget itself, so one that has closed meanwhile can still be drawn.
void Compose(QPainter& screen, QWidget& window, const QPoint& origin) {
    screen.drawImage(window.geometry().topLeft() - origin,
                     window.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(PickersScreenshotTest, PickersOpenUnderTheirFields) {
    FakePickerData data;
    data.partners = {Row("ZSWJ", "张三五金店"), Row("LSBH", "李四百货"), Row("WWJC", "王五建材"),
                     Row("ZLSM", "赵六数码")};
    // The host gets the address of a local object, and must have it before the pickers ask for
    // rows.
    CPopupHost::SetDataSource(&data);
    RecordingPage page;
    CPopupHost::SetMainWindow(&page);
    page.resize(760, 330);
    page.setAutoFillBackground(true);
    QPalette look = page.palette();
    look.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF9));
    page.setPalette(look);

    const char* captions[] = {"往来单位：", "期间：", "货品：", "数量："};
    const int xs[] = {20, 270, 450, 20};
    // The first three captions share the top row; the fourth belongs to the number edit at the
    // bottom.
    for (int i = 0; i < 4; ++i) {
        auto* label = new CSkinLabel(Text(captions[i]), &page);
        label->setGeometry(xs[i], i == 3 ? 290 : 20, 70, 24);
    }
    auto* partner = new CSkinEdit(&page);
    partner->setGeometry(90, 20, 150, 24);
    partner->setText(Text("李"));
    auto* period = new CSkinEdit(&page);
    period->setGeometry(320, 20, 80, 24);
    period->setReadOnly(true);
    period->setText(Text("本月"));
    auto* product = new CAutoCompleteEdit(&page);
    product->setGeometry(500, 20, 220, 24);
    auto* count = new CNumberEdit(&page);
    count->setGeometry(90, 290, 100, 24);
    count->SetValueText(CString(u"12.5"));
    auto* from = new QDateEdit(QDate(2024, 3, 1), &page);
    from->setGeometry(270, 290, 110, 24);
    auto* to = new QDateEdit(QDate(2024, 3, 31), &page);
    to->setGeometry(390, 290, 110, 24);
    // The fields need their final place on the screen before a picker opens under them.
    ShowActive(page, QPoint(40, 40));

    CListPickerDlg partners(&page);
    // The source returns its four partners whatever the filter text is, so "李" narrows nothing
    // here; the expected result is one more than those rows.
    ASSERT_EQ(partners.ShowPartners(CString(u"李"), 1, partner, &page, TRUE, FALSE, TRUE), 5);
    CDatePeriodDlg periods(&page);
    periods.ShowBelow(period, from, to, &page, CDatePeriodDlg::TypePeriod);
    ASSERT_TRUE(partners.isVisible());
    ASSERT_TRUE(periods.isVisible());

    product->Init(CString(u"输入货品或拼音首字母"));
    product->SetOptions(0x20 | 1);
    for (const char* entry :
         {"BXBWB|不锈钢保温杯 500ml|", "BXGG|不锈钢锅 28cm|", "BXGP|不锈钢盆|", "BL|玻璃杯|"}) {
        product->AddEntry(CString(entry).GetString());
    }
    product->setFocus();
    QTest::keyClicks(product, "bx");
    QTest::keyClick(product, Qt::Key_Down);
    // The list must be open before it is drawn below, as its place comes from its geometry.
    ASSERT_TRUE(product->List()->isVisible());
    // Only one pop-up shows at a time: the others are drawn as they were when open.

    const QPoint origin = page.geometry().topLeft();
    QImage screen(page.size(), QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // file is saved.
        QPainter painter(&screen);
        // The page goes first: it fills the whole picture and would cover the pickers otherwise.
        Compose(painter, page, origin);
        Compose(painter, partners, origin);
        Compose(painter, periods, origin);
        Compose(painter, *product->List(), origin);
    }
    const QString folder = QStringLiteral(LUMARO_SCREENSHOT_DIR);
    // QImage::save creates no folders. mkpath also succeeds when the folder is already there.
    QDir().mkpath(folder);
    const QString file = folder + "/pickers_open.png";
    ASSERT_TRUE(screen.save(file, "PNG")) << file.toStdString();
    // Both are addresses of locals of this test; without the reset the host would keep them after
    // the page and the data are gone.
    CPopupHost::SetMainWindow(nullptr);
    CPopupHost::SetDataSource(nullptr);
}

} // namespace
