/*
 * Holds the paper, margins and output target of a note and converts them to and from Qt's page
 * layout and a binary block. ToBlock and FromBlock mirror each other field by field, so a change
 * to one needs the same change in the other and a new block version. FromBlock reads into locals
 * and checks them all before it assigns, so a refused block changes nothing.
 */
#include "NotePageSetup.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace {

constexpr char kMagic[4] = {'L', 'N', 'P', 'S'};
// Version 1 had no output file.
constexpr quint8 kBlockVersion = 2;
// Paper sizes beyond this are no paper; a block claiming them is damaged.
constexpr double kLargestPaperMm = 2000.0;

// Also refuses NaN and infinity, which a damaged block can yield when its bytes are read as
// doubles.
bool Plausible(double mm) {
    return std::isfinite(mm) && mm >= 0.0 && mm <= kLargestPaperMm;
}

} // namespace

int NoteDefaultEntriesPerPage(int pageKind) {
    return pageKind == NOTE_PAGEKIND_A4 ? 30 : 18;
}

CNotePageSetup CNotePageSetup::ForPageKind(int pageKind) {
    CNotePageSetup setup;
    if (pageKind == NOTE_PAGEKIND_A4) {
        setup.paperMm = QSizeF(210.0, 297.0);
        setup.marginsMm = QMarginsF(10.0, 10.0, 10.0, 10.0);
    } else {
        setup.paperMm = QSizeF(241.0, 140.0);
        setup.marginsMm = QMarginsF(5.0, 5.0, 5.0, 5.0);
    }
    return setup;
}

int CNotePageSetup::PageKind() const {
    // The limit lies between the two default papers, 140 and 297 mm high. A4 turned sideways is
    // 210 mm high and still counts as A4.
    return paperMm.height() >= 200.0 ? NOTE_PAGEKIND_A4 : NOTE_PAGEKIND_VOUCHER;
}

QRectF CNotePageSetup::PrintableMm() const {
    // The rectangle starts at the left and top margins: the A4 default gives (10, 10) with a size
    // of 190 x 277.
    return QRectF(QPointF(0, 0), paperMm).marginsRemoved(marginsMm);
}

QPageLayout CNotePageSetup::Layout() const {
    // QPageSize keeps sizes upright; a wide paper is the upright one turned.
    const bool wide = paperMm.width() > paperMm.height();
    // The 241 x 140 voucher becomes a 140 x 241 page in landscape. Fuzzy matching lets a size
    // close to a standard paper count as that paper.
    const QSizeF upright = wide ? paperMm.transposed() : paperMm;
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    QPageLayout layout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait, marginsMm,
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::StandardMode);
    return layout;
}

void CNotePageSetup::SetLayout(const QPageLayout& layout) {
    // The full rectangle already follows the orientation, so a landscape page comes back wider
    // than high, as paperMm expects.
    paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    marginsMm = layout.margins(QPageLayout::Millimeter);
}

QByteArray CNotePageSetup::ToBlock() const {
    QByteArray block(kMagic, sizeof(kMagic));
    // Append keeps the four magic bytes in front. The fixed stream version keeps the encoding the
    // same under later Qt releases.
    QDataStream out(&block, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << kBlockVersion << printerName << paperMm.width() << paperMm.height() << marginsMm.left()
        << marginsMm.top() << marginsMm.right() << marginsMm.bottom() << outputFile;
    return block;
}

bool CNotePageSetup::FromBlock(const QByteArray& block) {
    if (block.size() < static_cast<int>(sizeof(kMagic)) + 1 ||
        !block.startsWith(QByteArray(kMagic, sizeof(kMagic)))) {
        return false;
    }
    QDataStream in(block.mid(sizeof(kMagic)));
    in.setVersion(QDataStream::Qt_6_0);
    quint8 version = 0;
    in >> version;
    if (version != 1 && version != kBlockVersion) {
        return false;
    }
    QString printer;
    QString file;
    double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    in >> printer >> width >> height >> left >> top >> right >> bottom;
    if (version >= 2) {
        in >> file;
    }
    // A block that is too short sets the stream's status, and one with bytes left over is not at
    // its end; both are refused.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        return false;
    }
    for (double mm : {width, height, left, top, right, bottom}) {
        if (!Plausible(mm)) {
            return false;
        }
    }
    // Margins must leave some area to print on: on a width of 241, margins of 120 and 121 add up
    // to the whole width and are refused.
    if (width < 10.0 || height < 10.0 || left + right >= width || top + bottom >= height) {
        return false;
    }
    printerName = printer;
    // Stays empty for a version 1 block, so loading one also clears an output file set earlier.
    outputFile = file;
    paperMm = QSizeF(width, height);
    marginsMm = QMarginsF(left, top, right, bottom);
    return true;
}

// Qt compares these sizes and margins approximately, so tiny rounding differences do not make two
// setups unequal.
bool CNotePageSetup::operator==(const CNotePageSetup& other) const {
    return printerName == other.printerName && outputFile == other.outputFile &&
           paperMm == other.paperMm && marginsMm == other.marginsMm;
}
