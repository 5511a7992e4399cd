/*
 * Draws a status bar of owned panels laid out left to right. Each panel setter stores its value
 * and reports the change to the owning bar through PanelChanged. The bar finds each panel's
 * rectangle by adding up the widths and gaps of the panels before it. paintEvent draws a top
 * separator, then each panel's bevel and its content by type: a centred glyph, a path shortened in
 * the middle, or a gauge whose figure is drawn in two colours. A disabled panel keeps its frame
 * but shows no content.
 */
#include "StatusBar.h"

#include "TextFit.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace brevitor {

namespace {
constexpr int kPanelGap = 2;   // pixels between two panels
constexpr int kFrame = 1;      // width of a panel's sunken frame
constexpr int kTextMargin = 2; // pixels between the frame and a text
} // namespace

TdfsStatusPanel::TdfsStatusPanel(TdfsStatusBar &Owner, TdfsStatusPanelType Type, int Width)
    : FOwner(Owner), FType(Type), FWidth(Width) {}

int TdfsStatusPanel::Width() const {
    // A glyph panel grows to fit its picture, the frame and a one-pixel gap on each side; a
    // 16-pixel glyph needs at least 20 pixels.
    if (FType == TdfsStatusPanelType::sptGlyph && !FGlyph.isNull())
        return std::max(FWidth, FGlyph.width() + 2 * (kFrame + 1));
    return FWidth;
}

void TdfsStatusPanel::SetBevel(bool Value) {
    FBevel = Value;
    FOwner.PanelChanged();
}

void TdfsStatusPanel::SetEnabled(bool Value) {
    FEnabled = Value;
    FOwner.PanelChanged();
}

void TdfsStatusPanel::SetText(const QString &Value) {
    FText = Value;
    FOwner.PanelChanged();
}

void TdfsStatusPanel::SetGaugePosition(quint8 Value) {
    FGaugePosition = Value;
    FOwner.PanelChanged();
}

void TdfsStatusPanel::SetGlyph(const QImage &Picture) {
    QImage Copy = Picture.convertToFormat(QImage::Format_ARGB32);
    if (!Copy.isNull()) {
        // The lower-left pixel's colour counts as the background, and every pixel of exactly that
        // colour becomes fully transparent; this suits the flat background of GreenGlyph and
        // RedGlyph. A null picture stays null.
        const QRgb Transparent = Copy.pixel(0, Copy.height() - 1);
        for (int y = 0; y < Copy.height(); ++y) {
            auto *Line = reinterpret_cast<QRgb *>(Copy.scanLine(y));
            for (int x = 0; x < Copy.width(); ++x)
                if (Line[x] == Transparent)
                    Line[x] = qRgba(0, 0, 0, 0);
        }
    }
    FGlyph = Copy;
    FOwner.PanelChanged();
}

TdfsStatusBar::TdfsStatusBar(QWidget *Parent) : QWidget(Parent) {}

TdfsStatusBar::~TdfsStatusBar() = default;

TdfsStatusPanel &TdfsStatusBar::AddPanel(TdfsStatusPanelType Type, int Width) {
    // Panels are held through unique_ptr, so the reference returned stays valid when later panels
    // make the vector grow.
    FPanels.push_back(std::make_unique<TdfsStatusPanel>(*this, Type, Width));
    update();
    return *FPanels.back();
}

QRect TdfsStatusBar::PanelRect(int Index) const {
    int Left = 0;
    // Index is not range-checked and must be below PanelCount. With panels 20 and 300 pixels wide,
    // panel 2 starts at 20 + 2 + 300 + 2 = 324.
    for (int i = 0; i < Index; ++i)
        Left += FPanels[i]->Width() + kPanelGap;
    // The status bar's top line stays free as the separation from the window above.
    return QRect(Left, 2, FPanels[Index]->Width(), height() - 2);
}

QRect TdfsStatusBar::PanelInnerRect(int Index) const {
    return PanelRect(Index).adjusted(kFrame, kFrame, -kFrame, -kFrame);
}

QString TdfsStatusBar::DisplayedText(int Index) const {
    const TdfsStatusPanel &Panel = *FPanels.at(Index);
    if (Panel.PanelType() != TdfsStatusPanelType::sptEllipsisPath)
        return Panel.Text();
    const QFontMetrics Metrics = fontMetrics();
    // Only path panels are shortened, to the inner width minus a text margin on each side,
    // measured with the bar's font; other panels show their text in full.
    return ElideMiddle(Panel.Text(), PanelInnerRect(Index).width() - 2 * kTextMargin,
                       [&Metrics](const QString &Text) { return Metrics.horizontalAdvance(Text); });
}

QSize TdfsStatusBar::sizeHint() const {
    // The height is one text line plus 6 pixels for the two separator lines, the frame and a
    // little room.
    return QSize(385, fontMetrics().height() + 6);
}

void TdfsStatusBar::paintEvent(QPaintEvent *) {
    QPainter Painter(this);
    const QPalette &Colours = palette();
    // The line along the top separates the bar from the window's pages.
    Painter.setPen(Colours.color(QPalette::Mid));
    Painter.drawLine(0, 0, width() - 1, 0);
    Painter.setPen(Colours.color(QPalette::Light));
    Painter.drawLine(0, 1, width() - 1, 1);

    for (int i = 0; i < PanelCount(); ++i) {
        const TdfsStatusPanel &Panel = *FPanels[i];
        const QRect Outer = PanelRect(i);
        const QRect Inner = PanelInnerRect(i);
        // The bevel is drawn before the enabled check, so a disabled panel still shows its frame.
        if (Panel.Bevel())
            qDrawShadePanel(&Painter, Outer, Colours, true, kFrame);
        if (!Panel.Enabled())
            continue;
        Painter.save();
        // The clip keeps content inside the frame, so long text or a wide glyph cannot draw over a
        // neighbouring panel.
        Painter.setClipRect(Inner);
        switch (Panel.PanelType()) {
        case TdfsStatusPanelType::sptGlyph:
            if (!Panel.Glyph().isNull()) {
                const QRect Place(QPoint(0, 0), Panel.Glyph().size());
                // The glyph is centred on the outer rectangle, not the inner one.
                Painter.drawImage(Place.translated(Outer.center() - Place.center()), Panel.Glyph());
            }
            break;
        case TdfsStatusPanelType::sptEllipsisPath:
            Painter.setPen(Colours.color(QPalette::WindowText));
            Painter.drawText(Inner.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             DisplayedText(i));
            break;
        case TdfsStatusPanelType::sptGauge: {
            const QString Text = GaugeText(Panel.GaugePosition());
            QRect Bar = Inner;
            // The bar begins at the inner left edge, and GaugeFillWidth works out its width from
            // the position and the inner width.
            Bar.setWidth(GaugeFillWidth(Panel.GaugePosition(), Inner.width()));
            Painter.fillRect(Bar, Colours.color(QPalette::Highlight));
            // The figure reads in the highlight text colour over the bar and in the text colour
            // beside it.
            Painter.setPen(Colours.color(QPalette::WindowText));
            Painter.drawText(Inner, Qt::AlignCenter, Text);
            // The second pass draws the same text clipped to the filled bar only, so just the
            // covered part of the figure changes colour.
            Painter.setClipRect(Bar);
            Painter.setPen(Colours.color(QPalette::HighlightedText));
            Painter.drawText(Inner, Qt::AlignCenter, Text);
            break;
        }
        }
        // Restoring drops this panel's clip and pen before the next panel is drawn.
        Painter.restore();
    }
}

} // namespace brevitor
