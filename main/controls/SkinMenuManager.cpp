#include "SkinMenuManager.h"

#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

constexpr COLORREF kGreyTextColor = 0x808080;

// Hands the menu measuring and drawing to the manager and the panel to the menu's
// CSkinMenuWnd.
class CSkinMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_MenuPanelWidth:
            return CSkinMenuManager::GetInstance()->Settings().borders.left;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                return CSkinMenuManager::GetInstance()->MeasureItem(*item, widget);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                CSkinMenuManager::GetInstance()->DrawItem(*painter, *item, widget);
                return;
            }
        }
        if (element == CE_MenuEmptyArea) {
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        CSkinMenuWnd* wnd = CSkinMenuWnd::FromMenu(qobject_cast<const QMenu*>(widget));
        if (wnd != nullptr && element == PE_PanelMenu) {
            painter->fillRect(option->rect, Qt::white);
            wnd->PaintBackground(*painter);
            wnd->DrawFrame(*painter);
            return;
        }
        if (wnd != nullptr && element == PE_FrameMenu) {
            wnd->DrawFrame(*painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// Left cap, middle and right cap of edge width; height as the picture allows.
void DrawSlices(QPainter& dc, const QImage* picture, const QRect& r, int edge, COLORREF key) {
    if (picture == nullptr || picture->isNull()) {
        return;
    }
    const QRect dest(r.left(), r.top(), r.width(), std::min(r.height(), picture->height()));
    CSkinPaint::DrawBitmapHorz3Alpha(dc, *picture, dest, key, 255, edge);
}

// The shortcut column QMenu adds to every item's width: the widest text after a tab.
int ShortcutColumnWidth(const QWidget* widget) {
    const QMenu* menu = qobject_cast<const QMenu*>(widget);
    if (menu == nullptr) {
        return 0;
    }
    int width = 0;
    for (const QAction* action : menu->actions()) {
        const QString text = action->text();
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            width = std::max(width, menu->fontMetrics().horizontalAdvance(text.mid(tab + 1)));
        } else if (!action->shortcut().isEmpty()) {
            width = std::max(width, menu->fontMetrics().horizontalAdvance(
                                        action->shortcut().toString(QKeySequence::NativeText)));
        }
    }
    return width;
}

QString MeasuredText(const QString& text) {
    QString measured = text;
    measured.replace(QLatin1Char('\t'), QLatin1Char(' '));
    measured.remove(QLatin1Char('&'));
    return measured;
}

} // namespace

CSkinMenuManager* CSkinMenuManager::GetInstance() {
    // Kept until the process ends, as the menus of every window use it.
    static CSkinMenuManager* manager = new CSkinMenuManager();
    return manager;
}

CSkinMenuManager::CSkinMenuManager() : m_font(SkinFont(12, 400)) {}

void CSkinMenuManager::SetBitmaps(const QImage* background, const QImage* hot,
                                  const QImage* separator, const QImage* arrow) {
    m_background = background;
    m_hot = hot;
    m_separator = separator;
    m_arrow = arrow;
}

void CSkinMenuManager::SetDefaultBitmaps() {
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    SetBitmaps(cache->GetBitmap(u"\\skin2\\mainMenu\\menu_item_background.bmp"),
               cache->GetBitmap(u"\\skin2\\mainMenu\\menu_item_hot.bmp"),
               cache->GetBitmap(u"\\skin2\\mainMenu\\menu_sep.bmp"),
               cache->GetBitmap(u"\\skin2\\mainMenu\\menu_item_pup.bmp"));
}

void CSkinMenuManager::Enable(BOOL on, QMenu* menu, QWidget* owner) {
    if (on) {
        m_enabled = TRUE;
        if (m_style == nullptr) {
            m_style = std::make_unique<CSkinMenuStyle>();
        }
        // The skin's menu pictures (frame and background, hot row, separator, arrow) from
        // the picture cache of now; without them a menu has no frame.
        SetDefaultBitmaps();
        PrepareMenu(menu, 0, 0);
        if (owner != m_owner) {
            m_owner = owner;
        }
        return;
    }
    m_enabled = FALSE;
    m_owner = nullptr;
    m_root = nullptr;
    ReleaseMenus();
    m_records.clear();
    // The cache may go before the next menu: no picture of it is kept.
    SetBitmaps(nullptr, nullptr, nullptr, nullptr);
}

void CSkinMenuManager::ReleaseMenus() {
    m_windows.clear();
    for (const QPointer<QMenu>& menu : m_menus) {
        if (menu != nullptr) {
            menu->setStyle(nullptr);
        }
    }
    m_menus.clear();
}

void CSkinMenuManager::PrepareMenu(QMenu* menu, int, int windowMenu) {
    if (menu == nullptr) {
        return;
    }
    m_windowMenu = windowMenu != 0;
    m_root = menu;
    m_current = menu;
    m_runningWidth = 0;
    MakeOwnerDraw(menu);
}

void CSkinMenuManager::MakeOwnerDraw(QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (m_records.count(action) != 0) {
            continue;
        }
        auto record = std::make_unique<MenuItemRecord>();
        record->text = CString(action->text().left(200).toStdU16String());
        record->separator = action->isSeparator();
        record->disabled = !action->isEnabled();
        record->checked = action->isChecked();
        record->position = i;
        record->menu = menu;
        m_records[action] = std::move(record);
        if (action->menu() != nullptr) {
            MakeOwnerDraw(action->menu());
        }
    }
    SubclassMenuWindow(menu);
}

void CSkinMenuManager::SubclassMenuWindow(QMenu* menu) {
    if (m_windows.count(menu) != 0) {
        return;
    }
    auto wnd = std::make_unique<CSkinMenuWnd>(menu);
    wnd->SetSettings(m_settings);
    wnd->ApplySettingsColours();
    menu->setStyle(m_style.get());
    m_menus.emplace_back(menu);
    QObject::connect(menu, &QObject::destroyed, [this, menu] {
        // A menu destroyed while skinned takes its window object along.
        auto found = m_windows.find(menu);
        if (found != m_windows.end()) {
            found->second.release();
            m_windows.erase(found);
        }
    });
    m_windows[menu] = std::move(wnd);
}

const MenuItemRecord* CSkinMenuManager::Record(const QAction* action) const {
    const auto found = m_records.find(action);
    return found != m_records.end() ? found->second.get() : nullptr;
}

const MenuItemRecord* CSkinMenuManager::RecordFor(const QStyleOptionMenuItem& item,
                                                  const QWidget* widget) const {
    const QMenu* menu = qobject_cast<const QMenu*>(widget);
    if (menu == nullptr) {
        return nullptr;
    }
    // The style option names no action: find it by its text (the label before a tab) and
    // kind. Asking the menu for action rectangles here would lay it out again.
    const bool separator = item.menuItemType == QStyleOptionMenuItem::Separator;
    const int tab = item.text.indexOf(QLatin1Char('\t'));
    const QString label = tab >= 0 ? item.text.left(tab) : item.text;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() == separator &&
            (separator || action->text() == item.text || action->text() == label)) {
            if (const MenuItemRecord* record = Record(action)) {
                return record;
            }
        }
    }
    return nullptr;
}

QSize CSkinMenuManager::MeasureItem(const QStyleOptionMenuItem& item, const QWidget* widget) {
    const int hotHeight = m_hot != nullptr ? m_hot->height() : 24;
    const MenuItemRecord* record = RecordFor(item, widget);
    if (record == nullptr) {
        m_runningWidth = std::max(m_runningWidth, 300);
        return QSize(300, hotHeight);
    }
    if (record->separator) {
        // Width 1, not 0: the menu drops items of an empty size.
        return QSize(1, m_separator != nullptr ? m_separator->height() : 5);
    }
    if (!item.text.isEmpty()) {
        const QFontMetrics metrics(QGuiApplication::font());
        int width =
            m_settings.itemMargins.left + metrics.horizontalAdvance(MeasuredText(item.text)) + 11;
        if (item.menuItemType == QStyleOptionMenuItem::SubMenu && m_arrow != nullptr) {
            width += m_arrow->width();
        }
        m_runningWidth = std::max(m_runningWidth, width);
    }
    // QMenu widens every item by its shortcut column; the item width already holds it.
    return QSize(std::max(1, m_runningWidth - ShortcutColumnWidth(widget)), hotHeight);
}

void CSkinMenuManager::DrawItem(QPainter& dc, const QStyleOptionMenuItem& item,
                                const QWidget* widget) {
    if (RecordFor(item, widget) == nullptr) {
        return;
    }
    const QRect r = item.rect;
    const COLORREF key = m_settings.keyColor;
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        DrawSlices(dc, m_separator, r, m_settings.edgeWidth, key);
        return;
    }
    const bool greyed = !(item.state & QStyle::State_Enabled);
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    if (selected) {
        DrawSlices(dc, m_hot, r, m_settings.edgeWidth, key);
    } else if (m_background != nullptr && !m_background->isNull()) {
        const QImage keyed = CSkinPaint::KeyOut(*m_background, key);
        const int pw = keyed.width();
        const int ml = m_settings.itemMargins.left;
        dc.drawImage(QRect(r.left(), r.top(), ml, r.height()), keyed, QRect(3, 6, ml, r.height()));
        dc.drawImage(QRect(QPoint(r.left() + ml, r.top()), QPoint(r.right() - 6, r.bottom())),
                     keyed, QRect(29, 6, 2, r.height()));
        dc.drawImage(QRect(r.right() + 1 - 6, r.top(), 6, r.height()), keyed,
                     QRect(pw - 3 - 6, 6, 6, r.height()));
    }
    const COLORREF colour = greyed     ? m_settings.disabledTextColor
                            : selected ? m_settings.selectedTextColor
                                       : m_settings.textColor;
    const QColor glyph = ToQColor(colour);
    const int x = r.left();
    const int cy = r.top() + r.height() / 2;
    if (item.checked) {
        dc.save();
        if (item.checkType == QStyleOptionMenuItem::Exclusive) {
            dc.setPen(QPen(glyph, 2));
            dc.setBrush(glyph);
            dc.drawLine(x + 5, cy - 2, x + 5, cy + 2);
            for (int gx = x + 6; gx <= x + 9; ++gx) {
                dc.drawLine(gx, cy - 3, gx, cy + 3);
            }
            dc.drawLine(x + 10, cy - 2, x + 10, cy + 2);
        } else {
            dc.setPen(QPen(glyph, 1));
            const QPoint points[3] = {{x + 5, cy}, {x + 7, cy + 2}, {x + 13, cy - 4}};
            dc.drawPolyline(points, 3);
        }
        dc.restore();
    } else if (!item.icon.isNull()) {
        const QPixmap pixmap = item.icon.pixmap(QSize(16, 16));
        dc.drawPixmap(x + 3, r.top(), pixmap);
    }

    const bool subMenu = item.menuItemType == QStyleOptionMenuItem::SubMenu;
    if (!item.text.isEmpty()) {
        const int tab = item.text.indexOf(QLatin1Char('\t'));
        const QString label = tab >= 0 ? item.text.left(tab) : item.text;
        const QString accel = tab >= 0 ? item.text.mid(tab + 1) : QString();
        int right = r.right() + 1 - 4;
        if (subMenu && m_arrow != nullptr) {
            right -= m_arrow->width();
        }
        const QRect box(QPoint(x + m_settings.itemMargins.left + 3, r.top() - 1),
                        QPoint(right - 1, r.bottom() - 1));
        dc.save();
        dc.setFont(m_font);
        dc.setPen(glyph);
        dc.drawText(box,
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                    label);
        if (!accel.isEmpty()) {
            dc.drawText(
                box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                accel);
        }
        dc.restore();
    }
    if (subMenu && m_arrow != nullptr) {
        DrawSubMenuArrow(dc, r, !greyed);
    }
}

void CSkinMenuManager::DrawSubMenuArrow(QPainter& dc, const QRect& item, BOOL enabled) {
    if (m_arrow == nullptr || m_arrow->isNull()) {
        return;
    }
    // The arrow's black pixels take the text colour; the key colour stays out.
    QImage arrow = CSkinPaint::KeyOut(*m_arrow, m_settings.keyColor);
    const QColor tint = ToQColor(enabled ? m_settings.textColor : kGreyTextColor);
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            const QRgb pixel = arrow.pixel(x, y);
            if (qAlpha(pixel) != 0 && (pixel & 0xFFFFFF) == 0) {
                arrow.setPixel(x, y, tint.rgb());
            }
        }
    }
    const int left = item.right() + 1 - arrow.width();
    const int top = item.top() + (item.height() - arrow.height()) / 2;
    dc.drawImage(left, top, arrow);
}
