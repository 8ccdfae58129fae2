#pragma once

// What the pages "客户欠款" (CCustomerDlg) and "供应商欠款" (CSupplierDlg) share: the
// controls, the list and panel state, the skin and rights of the top bar, tool row and links,
// and printing, exporting and importing the list. What differs between the two kinds (texts,
// rights, partner kind, print template, report links) is the page's PartnerPageTraits.
// Sources: PartnerDlg.cpp (the tables, rights, skin, wiring), PartnerPanel.cpp (the controls,
// the panel's fields), PartnerLayout.cpp (the layout), PartnerSave.cpp (saving, messages),
// PartnerOutput.cpp (print, export, import).

#include "CString.h"
#include "FunctionPage.h"
#include "RecPayQuerySource.h"

#include <QImage>
#include <QSize>

#include <array>

class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

// The control ids of the top bar, tool row, list and links.
struct PartnerControlIds {
    int title;
    int searchLabel;
    int search;
    int drop;
    int find;
    int add;
    int importButton;
    int exportButton;
    int print;
    int preview;
    int zero;
    int grid;
    int reportIcon;
    int statementIcon;
};

struct PartnerPanelLabel {
    int id;
    const char16_t* text;
};

// The edit panel's labels with their texts, its boxes and buttons.
struct PartnerPanelTable {
    PartnerPanelLabel name;
    int nameEdit;
    PartnerPanelLabel curAmount;
    int curAmountEdit;
    PartnerPanelLabel initAmount;
    int initAmountValue;
    PartnerPanelLabel contact;
    int contactEdit;
    PartnerPanelLabel tel;
    int telEdit;
    PartnerPanelLabel fax;
    int faxEdit;
    PartnerPanelLabel qq;
    int qqEdit;
    PartnerPanelLabel email;
    int emailEdit;
    PartnerPanelLabel address;
    int addressEdit;
    PartnerPanelLabel postCode;
    int postCodeEdit;
    PartnerPanelLabel remark;
    int remarkEdit;
    int save;
    int cancel;
};

// Where a control of the edit panel goes: its row (35 pixels apart, 25 high), its left and
// right, and how far its top and bottom stand off the row's.
struct PartnerPanelPlace {
    int row;
    int left;
    int right;
    int topOffset;
    int bottomOffset;
};
// In the order of CPartnerDlg::PanelControls.
constexpr int kPartnerPanelControls = 24;

struct PartnerPageTraits {
    int kind;                 // CompanyType: 1 customers, 2 suppliers
    const char16_t* logName;  // the class named in the log
    const char16_t* title;    // the page's title
    const char16_t* allText;  // the picker's line for every partner
    const char16_t* newRight; // add, import, export, print
    const char16_t* importRight;
    const char16_t* exportRight;
    const char16_t* printRight;
    const char16_t* reportRight; // the links at the foot
    const char16_t* statementRight;
    const char16_t* reportText;
    const char16_t* statementText;
    const char16_t* reportIcon;
    const char16_t* statementIcon;
    const char16_t* noteType; // print staging and template
    const char16_t* noteFile;
    const char16_t* printCaption;
    const char16_t* exportColumns;
    bool importOverPage;         // the import dialog parented to the page
    const char16_t* searchLabel; // the search box's caption
    const char16_t* newText;     // the add button's text
    PartnerControlIds ids;
    PartnerPanelTable panel;
    PartnerPanelPlace panelPlaces[kPartnerPanelControls];
    int amountExtraChars;           // beyond the digits: the point, and a sign where allowed
    bool redrawInitAmountOnRead;    // the opening amount redrawn when the panel is read
    const char16_t* loadFailureLog; // the log line of a failed load, or none
    int panelTop;                   // the panel's first row; 0: below the tool row
    bool barBesideTotal;            // the scroll bar reaches down beside the total
    const char16_t* deleteRight;    // the list's link columns
    const char16_t* editRight;
    const char16_t* linkRight;
    const char16_t* caption;   // the message boxes' caption
    const char16_t* nameEmpty; // the balloons at the name
    const char16_t* nameTaken;
    const char16_t* partnerGone;
    const char16_t* nameTipId;        // the name balloon's id, or a help balloon
    bool reviveOwnKindOnly;           // only a disabled partner of this kind comes back
    bool saveFailurePrefixed;         // a failed write reads "操作失败!" first
    const char16_t* reviveFailureLog; // the log line of a failed revival
    const char16_t* linkText;         // the list's third link: "收款" or "付款"
    bool newAfterSave;                // a saved new partner starts the next one at once
    bool paintAllRows;                // a repaint of the rows starts from all of them normal
    bool searchTextCleaned;           // the search box's text cleaned like every input
    bool keysFollowReceiver;          // a key counts for its receiver, not the focus
    bool enterClicksStatementIcon;    // Enter on the statement icon opens it
    bool amountUnsigned;              // the amount box refuses a sign and a 13th digit
    const char16_t* reportPage;       // the pages the links open, and the opening's flag
    const char16_t* statementPage;
    int reportOpenFlag;
    bool moveKeepsColumn;   // the arrow keys keep the active column
    bool listHidesBalloon;  // a new list hides a shown balloon first
    bool linkTextsInCells;  // the link columns hold their texts too
    bool listRepaintsRows;  // a new list gives every row its colours again
    bool listFailureAsHint; // a failed list shows with the hint icon
};

extern const PartnerPageTraits kCustomerPageTraits;
extern const PartnerPageTraits kSupplierPageTraits;

class CPartnerDlg : public CFunctionPage, public CRecPayQuerySource {
    Q_OBJECT
public:
    // Not owned: the context and the traits (static tables).
    CPartnerDlg(CPageContext& context, const PartnerPageTraits& traits, const CString& name,
                QWidget* parent);

    void ApplyRights();
    // The list again with the search box's keyword.
    void OnSearch();
    // ---- List (PartnerList.cpp) ----
    void RefreshList();
    // The active row in the selected colours, the row before in the normal ones.
    void PaintRows();
    // The total row under the list.
    virtual void UpdateTotal() = 0;

    // ---- Layout (PartnerLayout.cpp) ----
    // Places the controls, with the edit panel or without, and fills the list.
    void RecalcLayout(bool showPanel);

    // ---- What each kind does on its own ----
    virtual void OnSearchTextChanged() = 0;
    virtual void OnSearchDropDown() = 0;
    virtual void OnToggleZero() = 0;
    virtual void OnGridCellClick(int col, int row) = 0;
    virtual void OnGridDblClick(int col, int row) = 0;
    void OnGridActiveCellChanged();
    // The kind's debt report and statement.
    void OpenReport();
    void OpenStatement();
    // The receipt or payment form's call back: the partner of the last link of that column.
    void GetQueryState(CString& name, CString& amount) override;
    using CRecPayQuerySource::GetQueryState;

    // CompanyID of the active cell's row; a balloon and false on a filler row.
    bool GetSelectedPartnerID(CString& id);

    // ---- Panel (PartnerPanel.cpp) ----
    void OnNewPartner();
    void EditPartner();
    void ShowEditPanel();
    void ShowPanelControls(bool show);
    void OnCancelPanel();
    // Saves the panel; a change closes it, a new partner leaves it open for the next one.
    void OnSave();

    // ---- Output (PartnerOutput.cpp) ----
    // 2 print, 4 preview.
    void PrintList(int action);
    void OnExport();
    void OnImport();

    // List and total grid columns.
    enum Column {
        ColRowNo = 0,
        ColCode = 1,
        ColName = 2,
        ColContact = 3,
        ColTel = 4,
        ColFax = 5,
        ColAmount = 6,
        ColDisabled = 7,
        ColID = 8,
        ColDelete = 9,
        ColEdit = 10,
        ColLink = 11, // receipt or payment
    };
    static constexpr int kLastCol = ColLink;
    static constexpr int kStartRows = 14;
    static constexpr int kMinRows = 4;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr int kBottomBand = 53;
    static constexpr UINT_PTR kRepaintTimer = 1;
    static constexpr int kIntegerDigits = 12;

    // ---- Page state ----
    CString m_strSearchText;
    CString m_strQueryKeyword;
    CString m_strHint;
    CString m_strError;
    // Partners with nothing owing shown too (the zero button's choice).
    bool m_bShowZero = true;
    int m_nRowCount = kStartRows;
    int m_nHighlightRow = 1;
    int m_nGridTop = 0;
    // Rows the grid shows without scrolling, as the last layout found.
    int m_nVisibleRows = kStartRows;
    // The partner of the last receipt or payment link and its amount.
    CString m_strLinkName;
    CString m_strLinkAmount;

    // ---- Panel state ----
    bool m_bPanelDisplayed = false;
    bool m_bPanelWanted = false;
    bool m_bNewMode = false;
    int m_nCompanyID = 0;
    CString m_strPartnerName;
    CString m_strPartnerCode;
    CString m_strContact;
    CString m_strTel;
    CString m_strFax;
    CString m_strQQ;
    CString m_strEmail;
    CString m_strAddress;
    CString m_strPostCode;
    CString m_strRemark;
    CString m_strCurAmount;
    CString m_strInitAmount;
    // The current amount as loaded or as the last save read it.
    CString m_strOldCurAmount;

    // ---- Controls (children of the page) ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_lblSearch;
    CSkinEdit* m_editSearch;
    CSkinBtn* m_btnDrop;
    CSkinBitmapButton* m_btnSearch;
    CSkinBitmapButton* m_btnNew;
    CSkinBitmapButton* m_btnImport;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnZeroFilter;
    CSpreadGrid* m_pGrid;
    CSpreadGrid* m_pGridTotal;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBtn* m_btnReportIcon;
    CSkinBtn* m_btnReport;
    CSkinBtn* m_btnStatementIcon;
    CSkinBtn* m_btnStatement;
    // The panel.
    CSkinLabel* m_lblName;
    CSkinEdit* m_editName;
    CSkinLabel* m_lblCurAmount;
    CSkinEdit* m_editCurAmount;
    CSkinLabel* m_lblInitAmountCaption;
    CSkinLabel* m_lblInitAmount;
    CSkinLabel* m_lblContact;
    CSkinEdit* m_editContact;
    CSkinLabel* m_lblTel;
    CSkinEdit* m_editTel;
    CSkinLabel* m_lblFax;
    CSkinEdit* m_editFax;
    CSkinLabel* m_lblQQ;
    CSkinEdit* m_editQQ;
    CSkinLabel* m_lblEmail;
    CSkinEdit* m_editEmail;
    CSkinLabel* m_lblAddress;
    CSkinEdit* m_editAddress;
    CSkinLabel* m_lblPostCode;
    CSkinEdit* m_editPostCode;
    CSkinLabel* m_lblRemark;
    CSkinEdit* m_editRemark;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_tooltip;
    // Made on first use; a child of the page.
    CListPickerDlg* m_pListPicker = nullptr;

protected:
    void OnTimer(UINT_PTR id) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // ---- Keys (PartnerKeys.cpp) ----
    // Keys as the page takes them before the control that receives them; true when used up.
    bool PreTranslateKey(QObject* target, QKeyEvent* event);
    // The amount box takes no sign and at most kIntegerDigits integer digits.
    bool RefuseAmountKey(QKeyEvent* event) const;
    // The active row moved by step, round at the ends, the grid scrolled to it.
    void MoveGridRow(int step);
    // The search box's picker gone.
    virtual void ClosePicker() = 0;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The first layout with its fill of the list, as soon as the page has been given a size.
    void LayOutOnceSized();
    // The kind's own top bar and tool row; the tool row's bottom.
    virtual void PlaceTopBar(int width) = 0;
    virtual int PlaceToolRow() = 0;
    // The list filled at its new size.
    virtual void FillAfterLayout() = 0;
    // A failure under the page's caption.
    void ShowError(const CString& text);
    // A failed write: its text, after "操作失败!" where the kind says so.
    void ShowSaveFailure(const CString& error);
    void ShowBalloonAtName(const CString& text);
    // ---- Saving (PartnerSave.cpp) ----
    // The panel's partner stored, new or changed; false with the reason shown.
    bool SavePartner();
    // The disabled partner of the typed name, with the panel's values written onto it and
    // enabled again. True when done.
    bool RevivePartner(int companyID);
    void CreateControls();
    void CreatePanelControls();
    void ConnectControls();
    // The page filters the keys and wheel of every child but the balloon.
    void WatchChildren();
    void ShowBalloonAtGrid(const CString& text);
    // The edit panel's controls from its first row down, left to right.
    std::array<QWidget*, kPartnerPanelControls> PanelControls() const;
    // The edit panel with its first row at top.
    void PlacePanel(int top);
    void InitPanelEdits();
    void SetToolButtonsEnabled(bool enabled);
    void EmptyPanelFields();
    void ReadPanelFields();
    void LoadPartner(int companyID);
    // The skin of the title, scroll bar, links, print buttons and search row.
    void InitSkin();
    // The keyword of the list, the print and the export: the hint and the every-partner line
    // read as empty.
    CString ListKeyword() const;
    // The search box's text, the hint read as empty.
    CString SearchBoxText() const;

    CPageContext& m_context;
    const PartnerPageTraits& m_traits;
    QImage m_bmpTitle;
    QImage m_bmpBand;
    bool m_bInitialised = false;
    // The page's size at its last layout; invalid before the first.
    QSize m_laidOutSize;
};
