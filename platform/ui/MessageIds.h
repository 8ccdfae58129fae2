#pragma once

// Every private window message number of the program, by sender. Where one number serves
// several pairs of windows, each pair has its own name for it.

#include "WinTypes.h"

// Skinned controls and frames.
// The frame has been drawn: wParam the QPainter*, lParam the const QRect* of the client
// area; the window draws its own content into that painter.
constexpr UINT WM_SKIN_PAINTCONTENT = 10068; // 0x2754
// Posted to the parent when the close button of a skinned frame closed the window.
constexpr UINT WM_SKIN_CLOSED = 10067; // 0x2753
// To a button's parent when the pointer enters and leaves it; wParam the button.
constexpr UINT WM_SKINBTN_MOUSEENTER = 0x46C;
constexpr UINT WM_SKINBTN_MOUSELEAVE = 0x46D;
// To the parent of a skinned edit on each wheel turn.
constexpr UINT WM_SKINEDIT_MOUSEWHEEL = 0x3F4;
// Auto-complete edit to its parent (lParam the edit's control id), and its list to the edit.
constexpr UINT WM_AUTOCOMPLETE_NOTIFY = 0x8B0;
constexpr WPARAM AUTOCOMPLETE_MATCH_TAKEN = 0x100;
constexpr WPARAM AUTOCOMPLETE_TEXT_CHANGED = 0x400;
// Two-column drop list to its parent after a choice; wParam the anchor window.
constexpr UINT WM_DROPLIST_CHOSEN = 2024; // 0x7E8
// List picker to the parent of its anchor: partners and product categories (lParam the
// chosen text), settlement accounts (lParam the chosen string object).
constexpr UINT WM_LISTPICKER_TEXT = 2327;     // 0x917
constexpr UINT WM_LISTPICKER_ACCOUNTS = 2331; // 0x91B
// Date-period and list pop-ups after every choice; lParam the anchor's control id.
constexpr UINT WM_PICKER_CHOSEN = 1500; // 0x5DC
// Lunar month calendar to the calendar pop-up: a day clicked, a point without a day.
constexpr UINT WM_LUNARCAL_DAYCLICK = 2025;   // 0x7E9
constexpr UINT WM_LUNARCAL_EMPTYCLICK = 2026; // 0x7EA
// Memo calendar to the memo view: view, double click, add.
constexpr UINT WM_MEMOCAL_VIEW = 1134;     // 0x46E
constexpr UINT WM_MEMOCAL_DBLCLICK = 1135; // 0x46F
constexpr UINT WM_MEMOCAL_ADD = 1136;      // 0x470
// Colour palette: wParam the colour that becomes current and starting colour.
constexpr UINT WM_PALETTE_SETCOLOR = 1025; // 0x401

// Main window, tab bar, home panel and shell.
constexpr UINT WM_TAB_ACTIVATED = 0x1FA8;     // 8104
constexpr UINT WM_TAB_CLOSED = 0x1FA9;        // 8105
constexpr UINT WM_TAB_HIDDEN = 0x1FAA;        // 8106
constexpr UINT WM_REDRAW_CONTROL = 0x2782;    // 10114
constexpr UINT WM_OPEN_STOCK_WARNING = 0x3EB; // 1003
// Notification pop-up to the main window: wParam the text "升级提示".
constexpr UINT WM_UPGRADE_PROMPT = 0x3ED; // 1005
// Balloon tips to their page: a link was clicked, wParam its message text.
constexpr UINT WM_TOOLTIP_LINK = 1005;     // 0x3ED
constexpr UINT WM_REMINDER_ACTION = 0x3F3; // 1011
constexpr UINT WM_TRAYNOTIFY = 0x3F1;
constexpr UINT WM_MEMO_REMINDER = 0x7F5;      // 2037
constexpr UINT WM_APPSTORE_UPDATE = 0x7F6;    // 2038
constexpr UINT WM_UPGRADE_CHECK_DONE = 0x7F8; // 2040
constexpr UINT WM_RESTART_REQUEST = 0x8B2;    // 2226
// The main window's restart command: WM_COMMAND with this id as wParam (the restores).
constexpr WPARAM ID_MAIN_RESTART = 0x409; // 1033
constexpr UINT WM_MAINMENU_ITEM = 0xE28;      // 3624
// Home page windows to the home launcher panel: open the page whose name is the text in
// lParam (posted with PostMessageText).
constexpr UINT WM_HOME_OPENPAGE_SHORTCUT = 0x1D66; // 7526
constexpr UINT WM_HOME_OPENPAGE_LINK = 0x1210;     // 4624
// Mouse-hook library to its registered window on each left or right press.
constexpr UINT WM_MOUSEHOOK_CLICK = 1234; // 0x4D2
// Login dialog and first-run wizard tray icon callback.
constexpr UINT WM_LOGIN_TRAYNOTIFY = 2039; // 0x7F7
// User management page to the settings centre.
constexpr UINT WM_SHOW_USER_RIGHTS = 10111; // 0x277F

// Pages.
// Bill pages: switch between form and list, lParam a bill id.
constexpr UINT WM_BILL_SWITCHVIEW = 0x916;
// Report containers: summary and detail page (statistics), report and ledger page.
constexpr UINT WM_RPT_SWITCHPAGE = 0x916;
constexpr UINT WM_RPT_SHOWLEDGER = 0x46E;
// Receipt and payment page: take over a partner, an amount or a journal row.
constexpr UINT WM_RECPAY_LOAD = 0x80E;
// Pickers to the bill form and price pages.
constexpr UINT WM_PARTNERS_PICKED = 0x917;
constexpr UINT WM_PRODUCTS_PICKED = 0x918; // 2328
constexpr UINT WM_UNIT_PICKED = 0x919;
constexpr UINT WM_UNIT_CHOSEN = 0x919;
constexpr UINT WM_KEYWORD_CHANGED = 0x91A;
constexpr UINT WM_ACCOUNTS_PICKED = 0x91B;
// Customer price page: lParam 0 the list view, 1 the editor.
constexpr UINT WM_CUSTPRICE_SHOWVIEW = 0x471;
// Memo pages: add at a moment, show a day or month, reset the whole-month button,
// cancel, restore, delete or edit a memo.
constexpr UINT WM_MEMO_ADD = 0x470;
constexpr UINT WM_MEMO_SHOWDAY = 0x471;
constexpr UINT WM_MEMO_RESETMONTH = 0x472;
constexpr UINT WM_MEMO_ACTION = 0x473;
// Template list: open a template (wParam note type, lParam file name), rebuild.
constexpr UINT WM_TEMPLATE_OPEN = 1136;
constexpr UINT WM_TEMPLATE_REBUILD = 1135;
// A page takes the keyboard focus.
constexpr UINT WM_PAGE_TAKEFOCUS = 0x523;
// Cloud backup: a login or registration finished (wParam token, lParam e-mail), and the
// operation record of a worker.
constexpr UINT WM_NETBACKUP_LOGGEDIN = 0x7FF;
constexpr UINT WM_NETBACKUP_OPERATEINFO = 0x800;
// Upgrade program: the download worker's outcome (wParam 1 complete, 0 failed).
constexpr UINT WM_UPGRADE_DOWNLOADDONE = 0x46E;
// Upgrade program's answer to WM_USER from the main program.
constexpr LRESULT UPGRADE_ALIVE_ANSWER = 0x534B0000;

// Grid control notifications to the page.
constexpr UINT WM_GRID_DBLCLICK = 0x501;
constexpr UINT WM_GRID_CALCLINE = 0x508;
constexpr UINT WM_GRID_LEAVECELL = 0x509;
constexpr UINT WM_GRID_CLICK = 0x50A;
constexpr UINT WM_GRID_RIGHTCLICK = 0x50D;
constexpr UINT WM_GRID_COLWIDTH = 0x50F;
// A key released in a cell (virtual key in the low word of lParam).
constexpr UINT WM_GRID_KEYUP = 0x515;
// Enter in the grid (13 in the low word of lParam).
constexpr UINT WM_GRID_ENTER = 0x516;

// A control's notice to its parent: wParam the control id with the notification code in
// the high word, lParam the control (the colour-palette button's BN_CLICKED).
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT BN_CLICKED = 0;
