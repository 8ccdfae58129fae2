#pragma once

// The About box: the product title and the program's version on the about picture, the
// maker's web address as a link, and two notice lines of the installation
// (AWMain.ini [ABOUT] Notice1 and Notice2).

#include "WindowMessage.h"

#include <QDialog>
#include <QFont>

class CSkinBitmapButton;
class CSkinBtn;
class CSkinImage;
class CSkinLabel;

class CAboutDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    void OnInitDialog();
    int DoModal();

    // "Lumaro V" and the program's version.
    static QString VersionText();

    CSkinLabel* VersionLabel() const { return m_lblVersion; }
    CSkinBtn* LinkButton() const { return m_btnLink; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CSkinBitmapButton* OkButton() const { return m_btnOK; }

    static constexpr int Width = 380;
    static constexpr int Height = 268;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnLink;
    CSkinBitmapButton* m_btnOK;
    CSkinLabel* m_lblVersion;
    CSkinLabel* m_lblNotice1;
    CSkinLabel* m_lblNotice2;
    CSkinImage* m_pImgBk = nullptr; // the skin cache's, given back by the destructor
    QFont m_hFontTitle;
};
