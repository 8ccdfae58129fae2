// A dialog built only from the skinned controls, with the message box beside it, rendered
// offscreen into screenshots/controls_demo.png of the build folder for a look by eye.

#include "ControlsTestSupport.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SkinStatic.h"
#include "WindowMessage.h"
#include "WndSkin.h"

#include <QDialog>
#include <QPainter>
#include <QTest>

namespace {

// Lays its child controls out in the constructor and paints everything that is not a control in
// OnMessage. Both take the field positions from m_fields, so a value and the frame drawn round it
// stay together when a rectangle changes.
class DemoDialog : public CMessageWindow<QDialog> {
public:
    DemoDialog() {
        setWindowTitle(QStringLiteral("新增货品"));
        resize(520, 380);
        const CString folder = CSkinPaint::GetAppPath();

        const char* captions[] = {"货品编码：", "货品名称：", "规格型号：", "计量单位："};
        const char* values[] = {"HP000127", "不锈钢保温杯 500ml", "304 / 磨砂银", "个"};
        // One index serves captions, values and m_fields, so the three must keep the same order
        // and length. The caption rows repeat the field tops by formula: i = 2 gives 54 + 2 * 34 =
        // 122, the top of m_fields[2]. A changed row step has to be changed in both places.
        for (int i = 0; i < 4; ++i) {
            auto* caption = new CSkinLabel(QString::fromUtf8(captions[i]), this);
            caption->setGeometry(24, 54 + i * 34, 76, 24);
            caption->SetRightAlign(TRUE).SetTextColor(RGB(0x3C, 0x3C, 0x3C));
            auto* value = new CSkinStatic(QString::fromUtf8(values[i]), this);
            // Inset from the frame that OnMessage paints underneath, so the control does not cover
            // the border. Field 0 at (108, 54) sized 230 x 24 leaves the text (114, 56) sized 218
            // x 20.
            value->setGeometry(m_fields[i].adjusted(6, 2, -6, -2));
            value->SetTextColor(RGB(0x3C, 0x3C, 0x3C));
        }
        auto* drop = new CSkinBtn(this);
        drop->SetBitmaps(
            folder + u"\\Skin2\\droparrow_normal.bmp", folder + u"\\Skin2\\droparrow_on.bmp",
            folder + u"\\Skin2\\droparrow_press.bmp", folder + u"\\Skin2\\droparrow_disable.bmp");
        // QRect::right() is the last column inside the rectangle, 108 + 120 - 1 = 227 here. The
        // button therefore starts at x = 208 and covers rows 157 to 178, which leaves the frame's
        // top and bottom rows, 156 and 179, visible.
        drop->setGeometry(m_fields[3].right() - 19, m_fields[3].top() + 1, 18, 22);

        auto* viewCaption = new CSkinLabel(QStringLiteral("报表视图："), this);
        viewCaption->setGeometry(24, 196, 76, 20);
        viewCaption->SetRightAlign(TRUE).SetTextColor(RGB(0x3C, 0x3C, 0x3C));
        m_bar = new CGrapRadioBox(this);
        m_bar->setText(QStringLiteral("柱状图"));
        m_bar->setGeometry(108, 199, 80, 16);
        // A radio box takes its mark from SetCheckState, while the check box below needs SetCheck.
        // Nothing connects the two radio boxes in this dialog, so a click on one does not clear
        // the other.
        m_bar->SetCheckState(1);
        m_pie = new CGrapRadioBox(this);
        m_pie->setText(QStringLiteral("饼图"));
        m_pie->setGeometry(196, 199, 70, 16);

        auto* warn = new CGrapChexBox(this);
        warn->setText(QStringLiteral("启用库存预警"));
        warn->setGeometry(108, 226, 120, 16);
        warn->SetCheck(1);
        auto* remember = new CGrapChexBox(this);
        remember->setText(QStringLiteral("记住上次单位"));
        remember->setGeometry(246, 226, 120, 16);

        auto* progressCaption = new CSkinLabel(QStringLiteral("备份进度："), this);
        progressCaption->setGeometry(24, 256, 76, 20);
        progressCaption->SetRightAlign(TRUE).SetTextColor(RGB(0x3C, 0x3C, 0x3C));
        auto* progress = new CSkinLabel(this);
        progress->setGeometry(108, 256, 258, 20);
        progress->SetDisplayMode(2, CString(u"数据备份进度"));
        progress->SetTextColor(RGB(0x3C, 0x3C, 0x3C));
        progress->SetProgress(60);

        auto* hint =
            new CSkinLabel(QStringLiteral("带 * 的项目必须填写；单位可在下拉列表中选择。"), this);
        hint->setGeometry(24, 290, 470, 20);
        hint->SetTextColor(RGB(0x80, 0x80, 0x80));

        auto* printLeft = new CSkinBitmapButton(QStringLiteral("打 印"), this);
        printLeft->UsePrintSplitBitmaps(FALSE);
        printLeft->setGeometry(15, 346, 60, 24);
        auto* printRight = new CSkinBitmapButton(this);
        printRight->UsePrintSplitBitmaps(TRUE);
        // The arrow part starts at 75 = 15 + 60, exactly where the left part ends, so the two
        // halves look like a single button. Moving or widening one half means moving the other.
        printRight->setGeometry(75, 346, 22, 24);

        auto* save = new CSkinBtn(this);
        save->setText(QStringLiteral("保 存"));
        save->SetBitmaps(folder + u"\\Skin2\\dialog\\btn_h_normal.bmp",
                         folder + u"\\Skin2\\dialog\\btn_h_on.bmp",
                         folder + u"\\Skin2\\dialog\\btn_h_press.bmp",
                         folder + u"\\Skin2\\dialog\\btn_h_disable.bmp");
        save->setGeometry(330, 346, 80, 24);
        auto* cancel = new CSkinBitmapButton(QStringLiteral("取 消"), this);
        // Ends at 425 + 80 = 505, which leaves 15 pixels to the dialog's edge, the same margin as
        // the print button has on the left and the same gap as between the save and cancel
        // buttons.
        cancel->setGeometry(425, 346, 80, 24);
        AttachWindowSkin(this, TRUE, FALSE);
    }

    // Answers the content painting message with 1 and every other message with 0. The painting
    // runs on each request, so it depends on nothing but m_fields and constants.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message != WM_SKIN_PAINTCONTENT) {
            return 0;
        }
        // The dialog's own content: the section line and the field frames.
        auto& dc = *reinterpret_cast<QPainter*>(wParam);
        // The painter belongs to the sender of the message, which passes its address in wParam.
        // Font, pen, brush and render hint are all changed below, so the state is saved here and
        // restored before returning.
        dc.save();
        dc.setFont(SkinFont(12, 700));
        dc.setPen(QColor(0x3C, 0x3C, 0x3C));
        dc.drawText(QRect(24, 36, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("基本信息"));
        // Runs at y = 44, the middle of the 16-pixel heading that starts at 36, and ends at 88 +
        // 408 = 496. That leaves 24 pixels on the right, matching the heading's left margin.
        dc.fillRect(QRect(88, 44, 408, 1), QColor(0xE3, 0xE9, 0xF2));
        dc.setRenderHint(QPainter::Antialiasing, true);
        dc.setPen(QPen(QColor(0xC5, 0xD1, 0xE2), 1));
        dc.setBrush(Qt::white);
        for (const QRect& field : m_fields) {
            // A one-pixel antialiased pen is centred on its path, so on whole coordinates it would
            // spread over two pixel rows in a paler colour. The half-pixel inset puts the straight
            // edges exactly on the outer pixels: field 0 is drawn from 108.5 to 337.5 and fills
            // columns 108 and 337.
            dc.drawRoundedRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
        dc.setRenderHint(QPainter::Antialiasing, false);
        dc.setPen(QColor(0xD9, 0x53, 0x4F));
        // Marks the name field as required, in the free strip to its right: right() is 477, so the
        // star's box spans x = 483 to 494 and stays clear of the frame.
        dc.drawText(QRect(m_fields[1].right() + 6, m_fields[1].top(), 12, 24), Qt::AlignCenter,
                    QStringLiteral("*"));
        dc.restore();
        return 1;
    }

private:
    // Field frames in client coordinates, in the order of the captions. Being initialised in the
    // class, they are ready before the constructor body reads them. The last one is short and also
    // holds the drop button.
    const QRect m_fields[4] = {QRect(108, 54, 230, 24), QRect(108, 88, 370, 24),
                               QRect(108, 122, 370, 24), QRect(108, 156, 120, 24)};
    CGrapRadioBox* m_bar = nullptr;
    CGrapRadioBox* m_pie = nullptr;
};

// The window as the screen shows it: pixels outside its region left out.
void Compose(QPainter& screen, QWidget& window, const QPoint& at) {
    // The grab holds the full rectangle, corners included. ARGB32 gives the pixels an alpha
    // channel, without which they could not be made transparent below.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QImage cut = shot;
    const QRegion mask = window.mask();
    // An empty region means that the window has no mask and is visible as a whole. Without this
    // test such a window would lose all its pixels.
    if (!mask.isEmpty()) {
        for (int y = 0; y < cut.height(); ++y) {
            for (int x = 0; x < cut.width(); ++x) {
                if (!mask.contains(QPoint(x, y))) {
                    // Alpha 0 lets the backdrop show through when the image is drawn over the
                    // screen picture.
                    cut.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
            }
        }
    }
    screen.drawImage(at, cut);
}

class DemoScreenshotTest : public ControlsTest {
public:
    // The base fixture goes first, so the folder set here is the one in force when the controls
    // load their bitmaps. A failed assertion in SetUp keeps the test body from running without the
    // built program's pictures.
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_FALSE(BuiltProgramFolder().empty());
        SetProgramFolder(CString(BuiltProgramFolder()));
    }
};

TEST_F(DemoScreenshotTest, RendersTheDemoDialogAndTheMessageBox) {
    DemoDialog dialog;
    dialog.move(20, 20);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    CMsgBoxDlg box;
    box.SetContent(CString(u"删除货品"), CString(u"您确定要删除选中的货品吗？删除后不能恢复。"), 32,
                   1, 0);
    box.move(560, 120);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();

    // Wide enough for both windows at the positions used above: the dialog ends at 20 + 520 = 540,
    // the box starts at 560, and 20 + 380 leaves a 20-pixel margin below. The fill is needed
    // because a new QImage has undefined contents.
    QImage screen(940, 420, QImage::Format_RGB32);
    screen.fill(QColor(0xD5, 0xDB, 0xE3));
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&screen);
        Compose(painter, dialog, QPoint(20, 20));
        Compose(painter, box, QPoint(560, 120));
    }
    // The frames are drawn: title band at the top, white body, no key colour left.
    const QImage dialogShot = Grab(dialog);
    EXPECT_NE(Rgb(dialogShot, 200, 10), 0xFF00FFu);
    // A spot with no control on it, below the hint that ends at y = 310 and above the buttons at
    // 346, so it shows the bare body.
    EXPECT_EQ(Rgb(dialogShot, 500, 320), 0xFFFFFFu);
    EXPECT_TRUE(box.HasIcon());

    const QString folder = QStringLiteral(LUMARO_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder exists. Its result is not checked, since a missing
    // folder makes the asserted save fail.
    QDir().mkpath(folder);
    const QString file = folder + "/controls_demo.png";
    ASSERT_TRUE(screen.save(file, "PNG")) << file.toStdString();
    box.hide();
}

} // namespace
