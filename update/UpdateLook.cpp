#include "UpdateLook.h"

#include "smallui/MsgBoxDlg.h"

namespace lumaro_update {

QFont SongFont(int pixelHeight) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelHeight);
    return font;
}

smallui::LabelOptions LabelLook() {
    smallui::LabelOptions options;
    options.textColor = RGB(0, 0, 0);
    options.hoverColor = RGB(0, 0, 255);
    options.frameBackground = RGB(242, 244, 255);
    options.frameColor = RGB(0, 255, 25);
    options.roundedFrame = true;
    options.blockWidth = 10;
    options.blockGap = 2;
    options.blockColor = RGB(0, 255, 10);
    options.barCorner = 10;
    options.font = SongFont();
    return options;
}

smallui::ButtonOptions ButtonLook() {
    smallui::ButtonOptions options;
    options.normalTextColor = RGB(40, 55, 100);
    options.hoverTextColor = RGB(40, 55, 100);
    options.capWidth = 10;
    options.fontHeight = 12;
    options.fontWeight = 400;
    return options;
}

smallui::EditOptions EditLook() {
    smallui::EditOptions options;
    options.textColor = RGB(40, 55, 100);
    options.disabledTextColor = RGB(40, 55, 100);
    options.background = RGB(255, 255, 255);
    options.disabledBackground = RGB(255, 255, 255);
    options.hintColor = RGB(180, 180, 180);
    options.singleLine = true;
    return options;
}

smallui::FrameOptions FrameLook() {
    smallui::FrameOptions options;
    options.fillColor = RGB(247, 252, 255);
    options.keyColorRim = false;
    options.titleColor = RGB(40, 50, 100);
    options.titleRightGap = 60;
    return options;
}

smallui::MsgBoxOptions MsgBoxLook() {
    smallui::MsgBoxOptions options;
    options.productTitle = u"Lumaro";
    options.frame = FrameLook();
    options.textColor = RGB(40, 50, 100);
    return options;
}

int ShowMsgBox(const CString& caption, const CString& text, int iconKind, int buttonSet,
               QWidget* over) {
    const smallui::MsgBoxOptions previous = smallui::SetMsgBoxOptions(MsgBoxLook());
    const int result = smallui::ShowMsgBox(caption, text, iconKind, buttonSet, over);
    smallui::SetMsgBoxOptions(previous);
    return result;
}

} // namespace lumaro_update
