#pragma once

// The home page's strip "常用工具": the icons of the user's apps (the main window's
// function list, read at every paint), paged by two arrow buttons with a slide, and the
// button that opens the app centre. A click opens the app through the router.

#include "CString.h"
#include "WindowMessage.h"

#include <QWidget>

class CHomeHost;
class CSkinBtn;

class CHomeToolsDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // host: the router and the function list; not owned.
    explicit CHomeToolsDlg(CHomeHost& host, QWidget* parent = nullptr);
    ~CHomeToolsDlg() override;

    static constexpr int kAppCenterId = 2477;
    static constexpr int kPageUpId = 2478;
    static constexpr int kPageDownId = 2479;
    static constexpr UINT_PTR kSlideTimer = 1000;
    static constexpr UINT kSlidePeriod = 50;
    static constexpr int kSlideStep = 20;
    static constexpr int kRowHeight = 80;

    BOOL OnInitDialog();
    // The items per page from the width, the arrows shown or hidden, the button states.
    void RecalcPage();
    void UpdateButtonStates();
    void OnAppCenter();
    void OnPageUp();
    void OnPageDown();
    void OnTimer(UINT_PTR id) override;
    // The index of the app in the cell at that point, -1 for none.
    int HitTest(const QPoint& point) const;
    // The cell of the k-th place of the page.
    static QRect CellRect(int place);

    int FirstIndex() const { return m_nFirst; }
    int PageSize() const { return m_nPageSize; }
    int ScrollOffset() const { return m_nOffset; }
    int Direction() const { return m_nDirection; }
    bool IsSliding() const { return m_bSliding; }
    int HoverItem() const { return m_nHover; }
    CSkinBtn* AppCenterButton() const { return m_btnAppCenter; }
    CSkinBtn* UpButton() const { return m_btnUp; }
    CSkinBtn* DownButton() const { return m_btnDown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int ItemCount() const;
    void StartSlide(int direction);
    void StopSlide();
    void PaintFrame(QPainter& dc);
    void PaintItems(QPainter& dc);

    CHomeHost& m_host;
    CString m_strAppPath;
    CSkinBtn* m_btnAppCenter = nullptr;
    CSkinBtn* m_btnUp = nullptr;
    CSkinBtn* m_btnDown = nullptr;
    int m_nFirst = 0;
    int m_nPageSize = 1;
    int m_nHover = -1;
    bool m_bPressed = false;
    int m_nDirection = 0; // 0 none, 1 up, 2 down
    int m_nOffset = 0;
    int m_nLastCount = -1;
    bool m_bSliding = false;
};
