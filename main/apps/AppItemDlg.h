#pragma once

// One app of the app centre as a tile: icon, name, price, update date, description,
// rating stars, users and comments, and the buttons that add the app to the user's list,
// switch it on or off, open it and offer comments.

#include "CString.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

class CAppItem;
class CPageContext;
class CPPToolTip;
class CSkinBtn;

class CAppItemDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAddId = 2020;
    static constexpr int kSwitchId = 1192;
    static constexpr int kCommentId = 2081;
    static constexpr int kOpenId = 1530;
    static constexpr int kHiddenId = 1531;

    CAppItemDlg(CPageContext& context, QWidget* parent);

    // Builds the buttons and takes the skin pictures.
    void OnInitDialog();
    // Not owned: the item belongs to the list that made the tile. Null paints white.
    void SetItem(CAppItem* item) { m_pItem = item; }
    CAppItem* Item() const { return m_pItem; }
    // The add button for an app not yet added, else the switch button for its state.
    void UpdateButtons();

    void OnBtnAdd();
    void OnBtnSwitch();
    void OnBtnOpen();
    void OnBtnComment();

    CSkinBtn* AddButton() const { return m_btnAdd; }
    CSkinBtn* SwitchButton() const { return m_btnSwitch; }
    CSkinBtn* OpenButton() const { return m_btnOpen; }
    CSkinBtn* CommentButton() const { return m_btnComment; }
    bool IsHover() const { return m_bHover; }
    // The icon the tile draws, below the program folder.
    CString IconPath() const;
    // The price as the tile shows it: "免费" below 0.01.
    CString PriceText() const;
    // "还没有评论", else the number of comments.
    CString CommentText() const;

    // Where the description is drawn, and its lines as drawn there (the last one that fits
    // ends in an ellipsis when the text is longer).
    QRect DescriptionRect() const;
    QStringList DescriptionLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Paint(QPainter& dc);
    void PaintStars(QPainter& dc, int right);

    CPageContext& m_context;
    CAppItem* m_pItem = nullptr;
    bool m_bHover = false;
    CString m_strAppPath;
    QFont m_fontName;
    QFont m_fontText;
    CSkinBtn* m_btnAdd = nullptr;
    CSkinBtn* m_btnSwitch = nullptr;
    CSkinBtn* m_btnComment = nullptr;
    CSkinBtn* m_btnOpen = nullptr;
    CSkinBtn* m_btnHidden = nullptr;
    CPPToolTip* m_toolTip = nullptr;
};
