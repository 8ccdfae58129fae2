#pragma once

// The one message box of a small program: the skinned frame, an icon picture by kind, the
// word-wrapped text and one or two picture buttons whose captions follow the button set.
// Result 1 for the first button (also Enter), 2 for the second, the close button or Esc.

#include "SkinFrame.h"
#include "SmallControlOptions.h"

#include <QDialog>
#include <QImage>

#include <functional>

namespace smallui {

class CSkinBtn;

class CMsgBoxDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMsgBoxDlg(QWidget* parent = nullptr, MsgBoxOptions options = MsgBoxOptions());

    // The caption is accepted and not shown: the title is always the product title.
    void SetContent(const CString& caption, const CString& text, int iconKind, int buttonSet);
    // Runs the box modally, centred on its owner (else on the screen) and above every
    // window, and returns its result.
    int DoModal();
    // Centres the box on its owner window, else on the screen, wholly on the screen.
    void PlaceOverOwner();
    int GetResult() const { return m_nResult; }

    CSkinBtn* FirstButton() const { return m_btnFirst; }
    CSkinBtn* SecondButton() const { return m_btnSecond; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    bool HasIcon() const { return !m_icon.isNull(); }
    // Where the last paint put the text.
    QRect TextRect() const { return m_textRect; }
    // The picture of an icon kind, a path under the program folder; "" for none.
    static CString IconPicture(int iconKind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();
    void End(int result);
    QRect LayOutText(QPainter& dc, const QRect& client) const;

    MsgBoxOptions m_options;
    CSkinFrame m_frame;
    CWindowDrag m_drag;
    CString m_strText;
    int m_nButtonSet = 0;
    int m_nResult = 0;
    QImage m_icon;
    QRect m_textRect;
    CSkinBtn* m_btnFirst; // Children of the box.
    CSkinBtn* m_btnSecond;
    CSkinBtn* m_btnClose;
};

// What a box was asked to show.
struct MsgBoxRequest {
    CString caption;
    CString text;
    int iconKind = 0;
    int buttonSet = 0;
};
// With a hook set, ShowMsgBox shows nothing and returns the hook's answer; returns the
// previous hook. For tests.
using MsgBoxHook = std::function<int(const MsgBoxRequest& request)>;
MsgBoxHook SetMsgBoxHook(MsgBoxHook hook);
// Sets the options of every later box (the program's look); returns the previous ones.
MsgBoxOptions SetMsgBoxOptions(MsgBoxOptions options);

// Shows the box modally over the window of owner, else over the active window (else the
// program's visible window), and returns its result.
int ShowMsgBox(const CString& caption, const CString& text, int iconKind, int buttonSet,
               QWidget* owner = nullptr);

} // namespace smallui
