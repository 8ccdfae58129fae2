/*
 * Turns the raw text stored for a cell into the value the grid hands out, the text it shows and
 * the number it calculates with, according to the cell's kind. The factory functions return a type
 * with its limits put in order, and the setters return the object itself so that calls can be
 * chained. ValueText and DisplayText both read numbers through NumericValue, so they agree on
 * parsing and range. Limits, range and decimals are applied on each reading; the stored text
 * itself is not altered here.
 */
#include "SpreadCellType.h"

#include "SpreadNumberText.h"

CSpreadCellType CSpreadCellType::StaticText() {
    CSpreadCellType type;
    type.m_kind = Kind::StaticText;
    return type;
}

CSpreadCellType CSpreadCellType::Edit(int maxLength) {
    CSpreadCellType type;
    type.m_kind = Kind::Edit;
    // Zero means no limit, and negative lengths are folded into it, so the later tests need only
    // ask for more than 0.
    type.m_maxLength = maxLength > 0 ? maxLength : 0;
    return type;
}

CSpreadCellType CSpreadCellType::Number(int decimals, double min, double max, bool thousands) {
    CSpreadCellType type;
    type.m_kind = Kind::Number;
    type.m_decimals = decimals < 0 ? 0 : decimals;
    // Bounds given the wrong way round are swapped, so 10 and 0 become 0 to 10. Equal bounds stay
    // equal, which NumericValue takes as no range.
    type.m_min = min < max ? min : max;
    type.m_max = min < max ? max : min;
    type.m_thousands = thousands;
    return type;
}

CSpreadCellType CSpreadCellType::Currency(int decimals, double min, double max, bool thousands,
                                          bool symbol) {
    // Built on Number so that decimals and bounds are put in order in one place; only the kind and
    // the symbol differ.
    CSpreadCellType type = Number(decimals, min, max, thousands);
    type.m_kind = Kind::Currency;
    type.m_symbol = symbol;
    return type;
}

CSpreadCellType CSpreadCellType::Percent(int decimals, double min, double max) {
    CSpreadCellType type = Number(decimals, min, max, false);
    type.m_kind = Kind::Percent;
    return type;
}

CSpreadCellType CSpreadCellType::CheckBox() {
    CSpreadCellType type;
    type.m_kind = Kind::CheckBox;
    return type;
}

CSpreadCellType CSpreadCellType::Button(const QString& caption) {
    CSpreadCellType type;
    type.m_kind = Kind::Button;
    type.m_caption = caption;
    return type;
}

CSpreadCellType& CSpreadCellType::SetAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    return *this;
}

CSpreadCellType& CSpreadCellType::SetEllipsis(bool ellipsis) {
    m_ellipsis = ellipsis;
    return *this;
}

CSpreadCellType& CSpreadCellType::SetWordWrap(bool wrap) {
    m_wordWrap = wrap;
    return *this;
}

CSpreadCellType& CSpreadCellType::SetCurrencySymbol(const QString& symbol) {
    m_currencySymbol = symbol;
    return *this;
}

CSpreadCellType& CSpreadCellType::SetButtonColors(const QColor& text, const QColor& face,
                                                  const QColor& border, const QColor& shadow,
                                                  const QColor& highlight) {
    m_buttonText = text;
    m_buttonFace = face;
    m_buttonBorder = border;
    m_buttonShadow = shadow;
    m_buttonHighlight = highlight;
    return *this;
}

CSpreadCellType& CSpreadCellType::SetButtonCaption(const QString& caption) {
    m_caption = caption;
    return *this;
}

Qt::Alignment CSpreadCellType::GetAlignment() const {
    // The two directions are settled apart, so a type with only Qt::AlignTop set still gets the
    // default side of its kind: a number then sits top right.
    Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    Qt::Alignment vertical = m_alignment & Qt::AlignVertical_Mask;
    if (!horizontal) {
        if (IsNumeric()) {
            horizontal = Qt::AlignRight;
        } else if (IsClickable()) {
            horizontal = Qt::AlignHCenter;
        } else {
            horizontal = Qt::AlignLeft;
        }
    }
    if (!vertical) {
        vertical = Qt::AlignVCenter;
    }
    return horizontal | vertical;
}

bool CSpreadCellType::IsNumeric() const {
    return m_kind == Kind::Number || m_kind == Kind::Currency || m_kind == Kind::Percent;
}

bool CSpreadCellType::NumericValue(const QString& stored, double* value) const {
    double parsed = 0.0;
    // On text that is no number the caller's variable keeps what it held.
    if (!CSpreadNumberText::Parse(stored, &parsed)) {
        return false;
    }
    // Out-of-range numbers are moved to the nearer bound: with 0 to 100, "250" reads as 100. The
    // strict comparison lets equal bounds switch the range off, and kinds that are not numeric are
    // not limited.
    if (IsNumeric() && m_min < m_max) {
        if (parsed < m_min) {
            parsed = m_min;
        } else if (parsed > m_max) {
            parsed = m_max;
        }
    }
    // A null pointer is allowed for callers that only ask whether the text is a number.
    if (value) {
        *value = parsed;
    }
    return true;
}

bool CSpreadCellType::IsChecked(const QString& stored) const {
    // Ticked means "true" in any letter case or a number other than 0; empty text, "0" and text
    // that does not parse count as not ticked.
    const QString text = stored.trimmed();
    if (text.isEmpty()) {
        return false;
    }
    if (text.compare(u"true", Qt::CaseInsensitive) == 0) {
        return true;
    }
    double value = 0.0;
    return CSpreadNumberText::Parse(text, &value) && value != 0.0;
}

QString CSpreadCellType::ValueText(const QString& stored) const {
    switch (m_kind) {
    case Kind::Number:
    case Kind::Currency:
    case Kind::Percent: {
        double value = 0.0;
        if (!NumericValue(stored, &value)) {
            return QString();
        }
        // The last argument leaves out the thousands separators, which DisplayText takes from the
        // type instead.
        return CSpreadNumberText::Format(value, m_decimals, false);
    }
    case Kind::CheckBox:
        return IsChecked(stored) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Edit:
        // The cut counts UTF-16 units, as QString does.
        return m_maxLength > 0 ? stored.left(m_maxLength) : stored;
    case Kind::StaticText:
    case Kind::Button:
        // A button's value is its stored text, even when a caption is shown in its place.
        break;
    }
    return stored;
}

QString CSpreadCellType::DisplayText(const QString& stored) const {
    switch (m_kind) {
    case Kind::Number:
    case Kind::Currency:
    case Kind::Percent: {
        double value = 0.0;
        if (!NumericValue(stored, &value)) {
            return QString();
        }
        QString text = CSpreadNumberText::Format(value, m_decimals, m_thousands);
        if (m_kind == Kind::Percent) {
            text += u'%';
        } else if (m_kind == Kind::Currency && m_symbol) {
            // The sign stays in front of the symbol: with "$" a value of -5.00 reads "-$5.00" and
            // not "$-5.00".
            if (text.startsWith(u'-')) {
                text.insert(1, m_currencySymbol);
            } else {
                text.prepend(m_currencySymbol);
            }
        }
        return text;
    }
    case Kind::CheckBox:
        // A tick box shows no text; its state is read through ValueText or IsChecked.
        return QString();
    case Kind::Button:
        return m_caption.isEmpty() ? stored : m_caption;
    case Kind::Edit:
        return m_maxLength > 0 ? stored.left(m_maxLength) : stored;
    case Kind::StaticText:
        break;
    }
    return stored;
}

// Compares each member, also those its kind does not use. A new member has to be added here, or
// two types that differ only in it would count as equal.
bool CSpreadCellType::operator==(const CSpreadCellType& other) const {
    return m_kind == other.m_kind && m_maxLength == other.m_maxLength &&
           m_decimals == other.m_decimals && m_min == other.m_min && m_max == other.m_max &&
           m_thousands == other.m_thousands && m_symbol == other.m_symbol &&
           m_currencySymbol == other.m_currencySymbol && m_alignment == other.m_alignment &&
           m_wordWrap == other.m_wordWrap && m_ellipsis == other.m_ellipsis &&
           m_caption == other.m_caption && m_buttonText == other.m_buttonText &&
           m_buttonFace == other.m_buttonFace && m_buttonBorder == other.m_buttonBorder &&
           m_buttonShadow == other.m_buttonShadow && m_buttonHighlight == other.m_buttonHighlight;
}
