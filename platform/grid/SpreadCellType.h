#pragma once

// One cell type of the spread grid: what a cell holds and how it shows it. Built once and
// handed to CSpreadGrid::SetCellType for a cell, a range, a column or the whole sheet, the
// way the pages reuse one cell-type record for many cells.

#include <QColor>
#include <QString>
#include <Qt>

class CSpreadCellType {
public:
    enum class Kind { StaticText, Edit, Number, Currency, Percent, CheckBox, Button };

    // An editable text cell without a length limit: the type of a cell nobody typed.
    CSpreadCellType() = default;

    // Read-only text.
    static CSpreadCellType StaticText();
    // Free text of at most maxLength characters (0 or less: no limit).
    static CSpreadCellType Edit(int maxLength = 0);
    // A number shown with `decimals` places; min == max means no range.
    static CSpreadCellType Number(int decimals, double min, double max, bool thousands = false);
    // A money amount; the currency sign shows only when `symbol` is set.
    static CSpreadCellType Currency(int decimals, double min, double max, bool thousands = true,
                                    bool symbol = false);
    // A number shown with a trailing "%"; the value is the number as written (12.5 is 12.5%).
    static CSpreadCellType Percent(int decimals, double min, double max);
    // A tick box; the cell's text is "1" when ticked and "0" otherwise.
    static CSpreadCellType CheckBox();
    // A push button; an empty caption shows the cell's own text.
    static CSpreadCellType Button(const QString& caption = QString());

    CSpreadCellType& SetAlignment(Qt::Alignment alignment);
    CSpreadCellType& SetWordWrap(bool wrap);
    // A one-line text too long for its cell ends in "…" where it is cut.
    CSpreadCellType& SetEllipsis(bool ellipsis);
    CSpreadCellType& SetCurrencySymbol(const QString& symbol);
    // Invalid colours keep the default button look. A white face, border, shadow and highlight
    // make the button look like a link.
    CSpreadCellType& SetButtonColors(const QColor& text, const QColor& face, const QColor& border,
                                     const QColor& shadow, const QColor& highlight);
    CSpreadCellType& SetButtonCaption(const QString& caption);

    Kind GetKind() const { return m_kind; }
    int GetMaxLength() const { return m_maxLength; }
    int GetDecimals() const { return m_decimals; }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    bool HasThousands() const { return m_thousands; }
    bool ShowsSymbol() const { return m_symbol; }
    QString GetCurrencySymbol() const { return m_currencySymbol; }
    bool GetWordWrap() const { return m_wordWrap; }
    bool GetEllipsis() const { return m_ellipsis; }
    QString GetButtonCaption() const { return m_caption; }
    QColor GetButtonTextColor() const { return m_buttonText; }
    QColor GetButtonFaceColor() const { return m_buttonFace; }
    QColor GetButtonBorderColor() const { return m_buttonBorder; }
    QColor GetButtonShadowColor() const { return m_buttonShadow; }
    QColor GetButtonHighlightColor() const { return m_buttonHighlight; }

    // The alignment set, or the kind's own: numbers right, boxes and buttons centred, text left.
    Qt::Alignment GetAlignment() const;

    bool IsNumeric() const;
    // Whether the user may type into the cell (locks aside).
    bool IsEditable() const { return m_kind == Kind::Edit || IsNumeric(); }
    bool IsClickable() const { return m_kind == Kind::CheckBox || m_kind == Kind::Button; }

    // The cell's text as the grid hands it out (CSpreadGrid::GetText), from the text stored:
    // numbers as plain numbers with the type's decimals ("1,234.5" reads "1234.50"), a tick
    // box as "1" or "0", an edit text cut to its limit. Malformed numbers read "".
    QString ValueText(const QString& stored) const;
    // What the cell shows: numbers with separators, sign and "%".
    QString DisplayText(const QString& stored) const;
    // The numeric value of the stored text under this type, held within the range.
    bool NumericValue(const QString& stored, double* value) const;
    bool IsChecked(const QString& stored) const;

    bool operator==(const CSpreadCellType& other) const;
    bool operator!=(const CSpreadCellType& other) const { return !(*this == other); }

private:
    Kind m_kind = Kind::Edit;
    int m_maxLength = 0;
    int m_decimals = 2;
    double m_min = 0.0;
    double m_max = 0.0;
    bool m_thousands = false;
    bool m_symbol = false;
    QString m_currencySymbol = QStringLiteral("\uFFE5");
    Qt::Alignment m_alignment;
    bool m_wordWrap = false;
    bool m_ellipsis = false;
    QString m_caption;
    QColor m_buttonText;
    QColor m_buttonFace;
    QColor m_buttonBorder;
    QColor m_buttonShadow;
    QColor m_buttonHighlight;
};
