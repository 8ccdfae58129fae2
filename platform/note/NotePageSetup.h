#pragma once

// The page and printer setup of a note: printer or PDF file, paper, orientation and margins. It
// travels as the control's PrintSetup block, our own versioned byte layout, which the
// print dialog stores as decimal bytes joined by "|". A block that is not ours (another
// program's, a damaged or a newer one) does not decode and is ignored.

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Page kinds of a note: a full A4 page, or a 241 x 140 mm voucher.
constexpr int NOTE_PAGEKIND_A4 = 1;
constexpr int NOTE_PAGEKIND_VOUCHER = 2;

// Entries a page holds when the setup names no number.
int NoteDefaultEntriesPerPage(int pageKind);

struct CNotePageSetup {
    QString printerName;                         // empty: the system's default printer
    QString outputFile;                          // set: prints into this PDF file instead
    QSizeF paperMm{210.0, 297.0};                // as printed (width across, height down)
    QMarginsF marginsMm{10.0, 10.0, 10.0, 10.0}; // left, top, right, bottom

    // The default paper of a page kind; unknown kinds get the voucher.
    static CNotePageSetup ForPageKind(int pageKind);
    // The page kind this paper fits best: tall pages are A4 notes.
    int PageKind() const;

    // The printable area in millimetres, origin at the paper's top left corner.
    QRectF PrintableMm() const;
    QPageLayout Layout() const;
    void SetLayout(const QPageLayout& layout);

    bool PrintsToFile() const { return !outputFile.isEmpty(); }

    QByteArray ToBlock() const;
    // False, and the setup untouched, when the block is not a readable block of ours.
    bool FromBlock(const QByteArray& block);

    bool operator==(const CNotePageSetup& other) const;
};
