#include "ProductDlg.h"

#include "BaseBLL.h"
#include "ControlId.h"
#include "FunctionEntry.h"
#include "LogLine.h"
#include "MessageBox.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "ProdTypeEditDlg.h"
#include "ProdTypeTreeDlg.h"
#include "ProductRowOrder.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "RowHeightDelegate.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "UnitSelectDlg.h"
#include "Util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kNumberLimit = 1e15;
constexpr COLORREF kRowBk = 0xFFFFFF;
constexpr COLORREF kRowText = 0x3C3C3C;
constexpr COLORREF kActiveBk = 0xFFEBE1;
constexpr COLORREF kActiveText = 0x3C3C3C;
constexpr COLORREF kLinkText = 0x6F5033;
constexpr int kTypeBase = 1;
const char16_t* const kCaption = u"货品";
const char16_t* const kSettingKey = u"HideZeroStock";

CSpreadCellType LinkCell(const char16_t* caption) {
    const QColor white = CSpreadGrid::ColorFromRef(0xFFFFFF);
    CSpreadCellType type = CSpreadCellType::Button(QStringOf(CString(caption)));
    type.SetButtonColors(CSpreadGrid::ColorFromRef(kLinkText), white, white, white, white);
    return type;
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

CString Field(CppSQLite3Query& query, const char16_t* name) {
    return CString(query.getStringField(query.fieldIndex(name)));
}

} // namespace

CProductDlg::CProductDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context) {
    CreateControls();
    CreatePanelControls();
}

CProductDlg::~CProductDlg() {
    delete m_pQuickPick;
    delete m_pUnitPicker;
    delete m_pTypePicker;
}

void CProductDlg::CreateControls() {
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        control->setAutoDefault(false);
        return control;
    };
    auto skinButton = [this](int id) {
        auto* control = new CSkinBtn(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    m_btnTitle = skinButton(1587);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_lblSearch = new CSkinLabel(QStringLiteral("货品："), this);
    SetDlgCtrlID(m_lblSearch, 1994);
    m_editSearch = new CSkinEdit(this);
    SetDlgCtrlID(m_editSearch, 1328);
    m_btnDrop = skinButton(1993);
    m_btnSearch = button(1327, u"查找(&F)");
    m_btnAdd = button(1182, u"新增货品(&N)");
    m_btnImport = button(1192, u"导入(&I)");
    m_btnExport = button(1193, u"导出(&E)");
    m_btnPrint = button(1990, u"打印(&P)");
    m_btnPreview = button(1991, u"预览");
    m_btnZeroStock = button(1588, u"隐藏零库存(&S)");
    m_tree = new QTreeWidget(this);
    SetDlgCtrlID(m_tree, 1576);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    FitRowsToFont(m_tree, 18);
    m_btnAddType = button(1187, u"新增类别");
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 1185);
    m_btnBarUp = skinButton(2189);
    m_btnBar = skinButton(2190);
    m_btnBarDown = skinButton(2191);
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_btnReportIcon = skinButton(1992);
    m_btnReport = skinButton(2184);
    m_tipField = new CPPToolTip(this);
}

BOOL CProductDlg::OnInitDialog() {
    InitSkin();
    m_strDefaultType = CBaseBLL().GetDefaultTypeName(m_context.m_db);
    m_bShowAll = TRUE;
    if (m_context.m_sysBll.GetSysSettingForint(m_context.m_db, kSettingKey, 0) > 0) {
        m_bShowAll = FALSE;
    }
    m_btnZeroStock->setText(m_bShowAll ? QStringLiteral("隐藏零库存(&S)")
                                       : QStringLiteral("显示全部(&S)"));
    InitPanelEdits();
    m_editSearch->SetHintText(m_strSearchHint);
    InitGrid();
    m_tipField->SetAutoHideTime(3000);
    ConnectControls();
    ConnectPanel();
    WatchChildren();
    m_bInitialised = true;
    ShowEditPanel(false);
    ReloadTypeTree();
    LayoutControls(m_bPanelWanted);
    ColourProductStaticTexts(this);
    // Bills and imports change the stock the list shows.
    WatchFigures(m_context, CPageContext::FiguresStock);
    return TRUE;
}

void CProductDlg::RefreshFigures() {
    LoadProductList(CurTypeOrAll());
}

void CProductDlg::InitGrid() {
    const char16_t* const headers[] = {u"行号",     u"货品代码", u"品名规格",     u"助记码",
                                       u"货品类别", u"单位",     u"库存数量",     u"进货价",
                                       u"批发价",   u"零售价",   u"大客户批发价", u"ID",
                                       u"辅助单位", u"换算率",   u"最高库存",     u"最低库存",
                                       u"操作",     u"操作",     u"初始库存",     u"备注"};
    CUtil::InitGridStyle(m_pGrid, FALSE, FALSE);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetHeaderAutoMerge(false);
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, 0, CString(headers[col]));
    }
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(
        ColStock, CSpreadGrid::AllRows,
        CSpreadCellType::Number(m_context.m_nCountDecimal, -kNumberLimit, kNumberLimit));
    for (int col : {ColInPrice, ColWholesale, ColPrice}) {
        m_pGrid->SetCellType(
            col, CSpreadGrid::AllRows,
            CSpreadCellType::Number(m_context.m_nPriceDecimal, -kNumberLimit, kNumberLimit));
    }
    m_pGrid->AddCellSpan(ColDelete, 0, 2, 1);
    m_pGrid->SetMaxRows(m_nVisibleRows);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_pGrid->SetUserColAction(CSpreadGrid::UserColActionSort);
}

void CProductDlg::ConnectControls() {
    connect(m_btnSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(m_editSearch, &QLineEdit::textEdited, this, [this] { OnSearchTextEdited(); });
    connect(m_btnDrop, &QPushButton::clicked, this,
            [this] { ShowQuickPick(CString(), m_editSearch); });
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnAddProduct(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(m_btnExport, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintProductList(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { PrintProductList(4); });
    connect(m_btnZeroStock, &QPushButton::clicked, this, [this] { OnToggleZeroStock(); });
    connect(m_btnAddType, &QPushButton::clicked, this, [this] { OnAddType(); });
    for (CSkinBtn* link : {m_btnReportIcon, m_btnReport}) {
        connect(link, &QPushButton::clicked, this,
                [this] { m_context.OpenFunction(4, u"库存统计报告", 1); });
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                if (item != nullptr) {
                    OnTreeSelChanged();
                }
            });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_ptMenu = m_tree->viewport()->mapToGlobal(at);
        QTreeWidgetItem* item = m_tree->itemAt(at);
        const std::vector<int> commands = TreeMenuCommands(item);
        if (item == nullptr || item == m_hRootItem) {
            return;
        }
        m_tree->setFocus();
        m_tree->setCurrentItem(item);
        QMenu menu(this);
        for (int command : commands) {
            const char16_t* text = command == 1031   ? u"增加类别"
                                   : command == 1032 ? u"修改类别"
                                                     : u"删除类别";
            QAction* action = menu.addAction(QStringOf(CString(text)));
            connect(action, &QAction::triggered, this, [this, command] { OnTreeCommand(command); });
        }
        menu.exec(m_ptMenu);
    });
    connect(m_pGrid, &CSpreadGrid::clicked, this, &CProductDlg::OnGridClick);
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, &CProductDlg::OnGridDblClick);
    connect(m_pGrid, &CSpreadGrid::activeCellChanged, this, [this](int, int) {
        if (!m_bLoading) {
            HighlightActiveRow();
        }
    });
}

void CProductDlg::WatchChildren() {
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != m_tipField && !m_tipField->isAncestorOf(child)) {
            child->installEventFilter(this);
        }
    }
}

CString CProductDlg::QueryKeyword() const {
    CString keyword = m_strSearch;
    CSysBLL::GetSafeString(keyword);
    if (keyword == m_strSearchHint || keyword == kAllProducts) {
        keyword.Empty();
    }
    return keyword;
}

CString CProductDlg::CurTypeOrAll() const {
    return m_strCurType.IsEmpty() ? CString(kAllTypes) : m_strCurType;
}

void CProductDlg::LoadProductList(const CString& typeName) {
    WaitCursor wait;
    CSpreadGrid* grid = m_pGrid;
    grid->SetRedraw(false);
    if (grid->GetMaxRows() >= 1) {
        grid->ClearRange(1, 1, kLastCol, grid->GetMaxRows());
    }
    // Rows below the last product carry no links.
    grid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColEdit, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    const CString keyword = QueryKeyword();
    const int countDec = m_context.m_nCountDecimal;
    const int priceDec = m_context.m_nPriceDecimal;
    const CString zero = CUtil::FormatDecimal(0.0, countDec);
    m_nNextRow = 1;
    m_bLoading = TRUE;
    CString failure;
    try {
        CppSQLite3Query query = CProductsBLL().GetProductsByTypeID(
            m_context.m_db, typeName.IsEmpty() ? CString(kAllTypes) : typeName, keyword,
            !m_bShowAll, 0, 1);
        // Each column's index, looked up once for the whole read.
        static constexpr std::pair<ProductRow::Text, const char16_t*> kTexts[] = {
            {ProductRow::ProductCode, u"ProductCode"},
            {ProductRow::ProductName, u"ProductName"},
            {ProductRow::SearchCode, u"SearchCode"},
            {ProductRow::TypeName, u"TypeName"},
            {ProductRow::UnitName, u"UnitName"},
            {ProductRow::ProductID, u"ProductID"},
            {ProductRow::SecUnitName, u"SecUnitName"},
            {ProductRow::Coefficient, u"Coefficient"},
            {ProductRow::Remark, u"Remark"}};
        static constexpr std::pair<ProductRow::Text, const char16_t*> kCounts[] = {
            {ProductRow::Further1, u"CurStock"}, {ProductRow::Further5, u"InitStock"}};
        static constexpr std::pair<ProductRow::Text, const char16_t*> kPrices[] = {
            {ProductRow::Further2, u"InPrice"},
            {ProductRow::Further3, u"WholesalePrice"},
            {ProductRow::Further4, u"Price"}};
        auto indexes = [&query](const auto& columns) {
            std::vector<std::pair<ProductRow::Text, int>> found;
            for (const auto& column : columns) {
                found.emplace_back(column.first, query.fieldIndex(column.second));
            }
            return found;
        };
        const auto texts = indexes(kTexts);
        const auto counts = indexes(kCounts);
        const auto prices = indexes(kPrices);
        std::vector<ProductRow> rows;
        for (; !query.eof(); query.nextRow()) {
            ProductRow row;
            for (const auto& [text, field] : texts) {
                row[text] = CString(query.getStringField(field));
            }
            for (const auto& [text, field] : counts) {
                row[text] = CUtil::FormatDecimal(query.getFloatField(field, 0.0), countDec);
            }
            for (const auto& [text, field] : prices) {
                row[text] = CUtil::FormatDecimal(query.getFloatField(field, 0.0), priceDec);
            }
            rows.push_back(std::move(row));
        }
        grid->SetMaxRows(std::max<int>(m_nVisibleRows, static_cast<int>(rows.size())));
        SortProductRowsByKeyword(rows.data(), static_cast<int>(rows.size()), keyword);
        for (const ProductRow& row : rows) {
            // A stock that rounds to zero at the shown decimals counts as zero here.
            if (!m_bShowAll && row[ProductRow::Further1] == zero) {
                continue;
            }
            const int r = m_nNextRow;
            grid->SetText(ColStock, r, row[ProductRow::Further1]);
            grid->SetCellType(ColDelete, r, LinkCell(u"删除"));
            grid->SetCellType(ColEdit, r, LinkCell(u"修改"));
            grid->SetText(ColCode, r, row[ProductRow::ProductCode]);
            grid->SetText(ColName, r, row[ProductRow::ProductName]);
            grid->SetText(ColSearchCode, r, row[ProductRow::SearchCode]);
            grid->SetText(ColType, r, row[ProductRow::TypeName]);
            grid->SetText(ColUnit, r, row[ProductRow::UnitName]);
            grid->SetText(ColInPrice, r, row[ProductRow::Further2]);
            grid->SetText(ColWholesale, r, row[ProductRow::Further3]);
            grid->SetText(ColPrice, r, row[ProductRow::Further4]);
            grid->SetText(ColID, r, row[ProductRow::ProductID]);
            grid->SetText(ColSecUnit, r, row[ProductRow::SecUnitName]);
            grid->SetText(ColCoefficient, r, row[ProductRow::Coefficient]);
            grid->SetText(ColInitStock, r, row[ProductRow::Further5]);
            grid->SetText(ColRemark, r, row[ProductRow::Remark]);
            ++m_nNextRow;
        }
    } catch (const CppSQLite3Exception& e) {
        failure = e.errorMessage();
        WriteLogFormat(u"CProductDlg::LoadProductList %s", failure);
    }
    m_bLoading = FALSE;
    grid->SetRedraw(true);
    ResetRowColors(m_nActiveRow);
    const bool fits = m_nVisibleRows >= grid->GetMaxRows();
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(m_bInitialised && fits);
        piece->raise();
    }
    if (!failure.IsEmpty()) {
        ShowError(failure);
    }
}

void CProductDlg::ResetRowColors(int row) {
    m_pGrid->SetColorRange(1, 1, kLastCol, m_pGrid->GetMaxRows(), kRowBk, kRowText);
    if (row < 1 || row > m_pGrid->GetMaxRows()) {
        row = 1;
    }
    m_pGrid->SetActiveCell(ColCode, row);
    HighlightActiveRow();
}

void CProductDlg::HighlightActiveRow() {
    CSpreadGrid* grid = m_pGrid;
    const int rows = grid->GetMaxRows();
    if (m_nActiveRow >= 1 && m_nActiveRow <= rows) {
        grid->SetColorRange(1, m_nActiveRow, kLastCol, m_nActiveRow, kRowBk, kRowText);
    }
    const int active = grid->GetActiveRow();
    if (active >= 1 && active <= rows) {
        grid->SetColorRange(1, active, kLastCol, active, kActiveBk, kActiveText);
        m_nActiveRow = active;
    }
    const int col = grid->GetActiveCol();
    if (col >= ColStock && col <= ColPrice) {
        grid->SetActiveCell(ColRowNo, active);
    }
    ApplyRights();
}

void CProductDlg::ReloadTypeTree() {
    const QSignalBlocker blocker(m_tree);
    m_tree->clear();
    m_hSelItem = nullptr;
    m_hParentItem = nullptr;
    m_hRootItem = new QTreeWidgetItem(m_tree, QStringList(QStringOf(CString(kAllTypes))));
    FillTypeTree(kAllTypes, m_hRootItem);
    m_hRootItem->setExpanded(true);
    if (m_strCurType.IsEmpty()) {
        m_strCurType = kAllTypes;
    }
    OnSearch();
    m_editSearch->setFocus();
}

void CProductDlg::FillTypeTree(const CString& parentName, QTreeWidgetItem* parentItem) {
    // Names seen on the way down: a category naming an ancestor as parent is not entered again.
    std::vector<CString> path;
    std::function<void(const CString&, QTreeWidgetItem*)> fill = [&](const CString& name,
                                                                     QTreeWidgetItem* item) {
        for (const CString& seen : path) {
            if (seen == name) {
                return;
            }
        }
        path.push_back(name);
        CString error;
        std::vector<CString> names;
        CppSQLite3Query query =
            CBaseBLL().GetADBaseChildDataByName(m_context.m_db, name, kTypeBase, error);
        if (!query.isNull()) {
            for (; !query.eof(); query.nextRow()) {
                names.push_back(Field(query, u"BaseName"));
            }
        }
        for (const CString& child : names) {
            auto* childItem = new QTreeWidgetItem(item, QStringList(QStringOf(child)));
            item->setExpanded(true);
            fill(child, childItem);
        }
        path.pop_back();
    };
    try {
        fill(parentName, parentItem);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::FillTypeTree %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
    }
}

void CProductDlg::OnTreeSelChanged() {
    QTreeWidgetItem* item = m_tree->currentItem();
    m_hSelItem = item;
    if (item == nullptr) {
        return;
    }
    item->setExpanded(true);
    m_strCurType = CStringOf(item->text(0));
    m_hParentItem = item->parent();
    m_strParentType = m_hParentItem != nullptr ? CStringOf(m_hParentItem->text(0)) : CString();
    m_tipField->hide();
    m_nActiveRow = 1;
    LoadProductList(m_strCurType);
}

std::vector<int> CProductDlg::TreeMenuCommands(QTreeWidgetItem* item) {
    std::vector<int> commands;
    if (item == nullptr || item == m_hRootItem) {
        return commands;
    }
    const std::pair<int, const char16_t*> entries[] = {
        {1031, u"1006"}, {1032, u"1007"}, {1033, u"1008"}};
    for (const auto& [command, right] : entries) {
        if (m_context.CheckRight(right)) {
            commands.push_back(command);
        }
    }
    return commands;
}

void CProductDlg::OnTreeCommand(int command) {
    switch (command) {
    case 1031:
        OnAddType();
        break;
    case 1032:
        OnEditType();
        break;
    case 1033:
        OnDeleteType();
        break;
    default:
        break;
    }
}

void CProductDlg::ShowTreeTip(const CString& text) {
    m_tipField->ShowHelpTooltip(text, m_ptMenu);
}

void CProductDlg::OnAddType() {
    CProdTypeEditDlg dialog(m_context, this);
    dialog.m_strParentName = m_strCurType;
    dialog.m_strTypeName.Empty();
    if (dialog.DoModal() == IDOK) {
        const CString current = m_strCurType;
        const QSignalBlocker blocker(m_tree);
        m_tree->clear();
        m_hRootItem = new QTreeWidgetItem(m_tree, QStringList(QStringOf(CString(kAllTypes))));
        FillTypeTree(kAllTypes, m_hRootItem);
        m_hRootItem->setExpanded(true);
        m_hSelItem = nullptr;
        m_strCurType = current;
    }
}

void CProductDlg::SelectTypeItem(const CString& name) {
    // The rebuilt tree has new items: the edited one is found again by its name, which is
    // unique among the categories.
    const QList<QTreeWidgetItem*> items =
        m_tree->findItems(QStringOf(name), Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) {
        return;
    }
    QTreeWidgetItem* found = items.front();
    const QSignalBlocker blocker(m_tree);
    m_tree->setCurrentItem(found);
    m_hSelItem = found;
    m_hParentItem = found->parent();
    m_strParentType = m_hParentItem != nullptr ? CStringOf(m_hParentItem->text(0)) : CString();
}

void CProductDlg::OnEditType() {
    m_strDefaultType = CBaseBLL().GetDefaultTypeName(m_context.m_db);
    if (m_strCurType == kAllProducts || m_strCurType == m_strDefaultType) {
        ShowTreeTip(u"系统自置货品类别，不允许被修改！");
        return;
    }
    CProdTypeEditDlg dialog(m_context, this);
    dialog.m_strParentName = m_strParentType;
    dialog.m_strTypeName = m_strCurType;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // After OK both texts of the dialog hold the saved (new) name.
    const CString name = dialog.m_strTypeName;
    {
        const QSignalBlocker blocker(m_tree);
        m_tree->clear();
        m_hRootItem = new QTreeWidgetItem(m_tree, QStringList(QStringOf(CString(kAllTypes))));
        FillTypeTree(kAllTypes, m_hRootItem);
        m_hRootItem->setExpanded(true);
    }
    // The edited category stays current, so that a following edit or delete hits it.
    m_strCurType = name;
    SelectTypeItem(name);
    LoadProductList(name);
    m_context.UpdateProdListCache();
}

void CProductDlg::OnDeleteType() {
    m_strDefaultType = CBaseBLL().GetDefaultTypeName(m_context.m_db);
    if (m_strCurType == kAllProducts || m_strCurType == m_strDefaultType) {
        ShowTreeTip(u"系统自置货品类别，不允许被删除！");
        return;
    }
    try {
        // Disabled products count too: deleting the category would leave them without one.
        CppSQLite3Query products =
            CProductsBLL().GetProductsByType(m_context.m_db, m_strCurType, true);
        if (!products.isNull() && !products.eof()) {
            ShowTreeTip(u"您需要删除的货品类别下存在货品，不允许被删除！");
            return;
        }
        if (CBaseBLL().IsExistSubType(m_context.m_db, m_strCurType)) {
            ShowTreeTip(u"您需要删除的货品类别下存在子类别，请先删除子类别！");
            return;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CProductDlg::OnDeleteType %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return;
    }
    if (ShowMsgBox(kCaption, u"您确认删除当前选中的货品类别吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    CString error;
    if (CBaseBLL().DeleteAdBaseData(m_context.m_db, m_strCurType, kTypeBase, error) == 0) {
        QTreeWidgetItem* item = m_tree->currentItem();
        if (item != nullptr && item != m_hRootItem) {
            const QSignalBlocker blocker(m_tree);
            delete item;
            m_hSelItem = nullptr;
        }
    } else if (!error.IsEmpty()) {
        ShowTreeTip(error);
    }
}

void CProductDlg::OnToggleZeroStock() {
    m_bShowAll = !m_bShowAll;
    m_btnZeroStock->setText(m_bShowAll ? QStringLiteral("隐藏零库存(&S)")
                                       : QStringLiteral("显示全部(&S)"));
    if (m_context.m_sysBll.UpdateSysSetting(m_context.m_db, kSettingKey, m_bShowAll ? u"0" : u"1") <
        0) {
        WriteLogFormat(u"CProductDlg: %s 未能保存", CString(kSettingKey));
    }
    LoadProductList(CurTypeOrAll());
}

void CProductDlg::OnSearch() {
    m_strSearch = m_editSearch->IsHintLook() ? CString() : m_editSearch->GetWindowText();
    LoadProductList(CurTypeOrAll());
}

void CProductDlg::OnGridClick(int col, int row) {
    if (m_bLoading || row <= 0) {
        return;
    }
    m_tipField->hide();
    if (col == ColDelete) {
        if (!m_context.CheckRight(u"1003")) {
            ShowGridTip(u"您没有删除货品权限!\r\n", row);
            return;
        }
        m_pGrid->SetActiveCell(ColCode, row);
        DeleteSelectedProduct();
        m_pGrid->SetActiveCell(ColRowNo, m_nActiveRow);
    } else if (col == ColEdit) {
        if (!m_context.CheckRight(u"1002")) {
            ShowGridTip(u"您没有编辑货品权限!\r\n", row);
            return;
        }
        if (!CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
            EditRow(row);
            m_editName->selectAll();
        }
    }
}

void CProductDlg::OnGridDblClick(int col, int row) {
    if (col <= 0 || row <= 0) {
        return;
    }
    m_pGrid->SetActiveCell(ColRowNo, row);
    HighlightActiveRow();
    if (CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        OnAddProduct();
    } else if (m_context.CheckRight(u"1002")) {
        EditRow(row);
    }
}

void CProductDlg::ShowGridTip(const CString& text, int row) {
    const QRect cell = m_pGrid->GetCellRect(ColCode, row);
    m_tipField->ShowHelpTooltip(text,
                                m_pGrid->mapToGlobal(QPoint(cell.left() + 20, cell.bottom() - 10)));
}

void CProductDlg::ShowError(const CString& text) {
    ShowMsgBox(kCaption, text.IsEmpty() ? CString(u"操作失败!") : text, MSGBOX_ICON_WARNING,
               MSGBOX_BUTTONS_OK, this);
}

void CProductDlg::MoveGridRow(int step) {
    const int rows = m_pGrid->GetMaxRows();
    if (rows < 1) {
        return;
    }
    int row = m_pGrid->GetActiveRow() + step;
    if (row < 1) {
        row = rows;
    } else if (row > rows) {
        row = 1;
    }
    m_pGrid->SetActiveCell(std::max(m_pGrid->GetActiveCol(), 0), row);
    m_pGrid->ShowCell(std::max(m_pGrid->GetActiveCol(), 0), row);
    HighlightActiveRow();
}

bool CProductDlg::PreTranslateKey(QObject* watched, QKeyEvent* event) {
    const int key = event->key();
    QWidget* focus = QApplication::focusWidget();
    const bool onGrid = focus != nullptr && (focus == m_pGrid || m_pGrid->isAncestorOf(focus));
    if (m_tipField->isVisible()) {
        m_tipField->hide();
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    const bool unitShown = m_pUnitPicker != nullptr && m_pUnitPicker->isVisible();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (watched == m_editSearch || focus == m_editSearch) {
            OnSearch();
            return true;
        }
        if ((focus == m_editUnit || focus == m_editSecUnit) && unitShown) {
            m_pUnitPicker->ReturnCurrent();
            return true;
        }
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                 m_btnSearch, m_btnAdd, m_btnImport, m_btnExport, m_btnZeroStock, m_btnAddType,
                 m_btnDrop, m_btnPrint, m_btnPreview, m_btnReportIcon, m_btnSave, m_btnCancel}) {
            if (focus == button) {
                button->click();
                return true;
            }
        }
        for (QWidget* edit : std::initializer_list<QWidget*>{
                 m_editName, m_editCode, m_editCurStock, m_editInPrice, m_editPrice,
                 m_editWholesale, m_editCoefficient, m_editHighLimit, m_editLowLimit}) {
            if (focus == edit) {
                OnSave();
                return true;
            }
        }
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if ((focus == m_editUnit || focus == m_editSecUnit) && unitShown) {
            m_pUnitPicker->MoveSelection(key == Qt::Key_Down ? TRUE : FALSE);
            return true;
        }
        if (onGrid) {
            MoveGridRow(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        return false;
    }
    if (onGrid && m_pGrid->GetActiveCol() == ColStock) {
        m_pGrid->SetActiveCell(ColRowNo, 1);
        HighlightActiveRow();
        return true;
    }
    return false;
}

bool CProductDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        PreTranslateKey(watched, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (FilterSearchEvent(watched, event)) {
        return true;
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CProductDlg::keyPressEvent(QKeyEvent* event) {
    if (!PreTranslateKey(this, event)) {
        CFunctionPage::keyPressEvent(event);
    }
}

void CProductDlg::mousePressEvent(QMouseEvent* event) {
    m_tipField->hide();
    HideQuickPick();
    if (m_pUnitPicker != nullptr) {
        m_pUnitPicker->hide();
    }
    CFunctionPage::mousePressEvent(event);
}

QWidget* CreateProductPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent) {
    auto* page = new CProductDlg(context, entry.name, parent);
    page->OnInitDialog();
    return page;
}
