/*
 * Keeps one process-wide record of the main window, the pickers' data source and the registered
 * pop-ups, reached through static methods. Windows are held as QPointer, so a destroyed one reads
 * as null instead of dangling.
 */
#include "PopupHost.h"

#include <algorithm>

namespace {

struct HostState {
    QPointer<QWidget> mainWindow;
    // A plain pointer that does not clear itself: set it to null before the source is destroyed.
    CPickerDataSource* source = nullptr;
    std::vector<QPointer<QWidget>> popups;
};

HostState& State() {
    static HostState state;
    return state;
}

} // namespace

void CPopupHost::SetMainWindow(QWidget* mainWindow) {
    State().mainWindow = mainWindow;
}

QWidget* CPopupHost::MainWindow() {
    return State().mainWindow.data();
}

void CPopupHost::SetDataSource(CPickerDataSource* source) {
    State().source = source;
}

CPickerDataSource* CPopupHost::DataSource() {
    return State().source;
}

void CPopupHost::RegisterPopup(QWidget* popup) {
    State().popups.emplace_back(popup);
}

void CPopupHost::UnregisterPopup(QWidget* popup) {
    auto& popups = State().popups;
    // Only this pop-up's own entry goes; entries of destroyed windows are dropped too.
    popups.erase(std::remove_if(popups.begin(), popups.end(),
                                [popup](const QPointer<QWidget>& entry) {
                                    return entry.isNull() || entry.data() == popup;
                                }),
                 popups.end());
}

// Gives registered pop-ups, hidden ones included.
std::vector<QWidget*> CPopupHost::OpenPopups() {
    std::vector<QWidget*> result;
    for (const auto& entry : State().popups) {
        if (!entry.isNull()) {
            result.push_back(entry.data());
        }
    }
    return result;
}

void CPopupHost::HideAllPopups() {
    // The loop runs over a copy, so a pop-up that registers or unregisters while hiding does not
    // disturb it.
    for (QWidget* popup : OpenPopups()) {
        popup->hide();
    }
}
