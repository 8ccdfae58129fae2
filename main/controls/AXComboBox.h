#pragma once

// A combo box whose drop-down is a pop-up of its own (CAXComboListBox hosting a
// CInsideListBox whose selection follows the pointer and which commits on a click). It
// shows normal, hot and dropped looks, colours its edit field and completes typed text
// from its items.

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

class CAXComboBox;

// The inner list of the pop-up.
class CInsideListBox : public QListWidget {
    Q_OBJECT

public:
    CInsideListBox(CAXComboBox* combo, QWidget* parent);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CAXComboBox* m_combo;
};

// The frameless pop-up under the combo.
class CAXComboListBox : public QWidget {
    Q_OBJECT

public:
    explicit CAXComboListBox(CAXComboBox* combo);
    CInsideListBox* List() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CInsideListBox* m_list;
};

class CAXComboBox : public QComboBox {
    Q_OBJECT

public:
    enum State { STATE_NORMAL = 1, STATE_HOT = 2, STATE_DROPPED = 3 };
    static constexpr int ITEM_HEIGHT = 18;

    explicit CAXComboBox(QWidget* parent = nullptr);
    ~CAXComboBox() override;

    // Shows or hides the own pop-up.
    void DropDown(bool show);
    void SetAutoComplete(bool on) { m_autoComplete = on; }
    void SetTracking(bool on) { m_tracking = on; }
    // Keeps the system's list instead of the own pop-up.
    void SetKeepSystemList(bool keep) { m_keepSystemList = keep; }

    CAXComboListBox* Popup() const { return m_popup; }
    int DrawnState() const { return m_state; }
    // The choice made in the pop-up's list.
    void Choose(int row);

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawState(int state);
    void OnTextEdited(const QString& text);
    void AttachEdit();

    bool m_pressed = false;
    bool m_hot = false;
    bool m_autoComplete = true;
    bool m_tracking = true;
    bool m_deleting = false;
    bool m_keepSystemList = false;
    int m_state = STATE_NORMAL;
    CAXComboListBox* m_popup = nullptr;
};
