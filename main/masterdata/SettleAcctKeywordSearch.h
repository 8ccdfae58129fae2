#pragma once

// CKeywordSearchDlg: the small keyword box of the settlement-account page. A one-line edit
// on a skinned frame with a search icon; while it is empty and unfocused it shows its hint
// in grey. Every change the user types sends WM_KEYWORD_CHANGED to the parent; text the
// program sets sends nothing.

#include "CString.h"
#include "WindowMessage.h"

#include <QImage>
#include <QWidget>

class QLineEdit;

class CKeywordSearchDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // The parent receives the change notices.
    explicit CKeywordSearchDlg(QWidget* parent);
    ~CKeywordSearchDlg() override;

    void SetHintText(const CString& hint);
    // The text typed; empty while the hint shows.
    CString GetKeyword() const;
    // Sets the text without a change notice.
    void SetKeyword(const CString& keyword);

    QLineEdit* Edit() const { return m_edit; }
    bool IsHintShown() const { return m_bHintShown; }
    bool IsHover() const { return m_bHover; }

    static constexpr int kEditId = 2412;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowHint();
    void SetTextColour(bool grey);

    QLineEdit* m_edit; // Child of the box.
    CString m_strHint;
    bool m_bHintShown = false;
    bool m_bHover = false;
    QImage m_frameNormal;
    QImage m_frameHover;
    QImage m_searchIcon;
};
