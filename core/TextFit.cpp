/*
 * Fits texts and gauge values into pixel widths through a measuring function passed in by the
 * caller, so no screen is needed.
 */
#include "TextFit.h"

#include <algorithm>

namespace brevitor {

QString ElideMiddle(const QString &Text, int MaxWidth, const TTextWidth &Width) {
    if (Width(Text) <= MaxWidth)
        return Text;
    const QString Dots = QStringLiteral("...");
    // Fewer kept characters never make the text wider, so search for the largest count that fits.
    qsizetype Low = 0, High = Text.size() - 1;
    auto Shortened = [&](qsizetype Kept) {
        // Head is the rounded-up half: with Kept 5, three characters come from the start and two
        // from the end.
        const qsizetype Head = (Kept + 1) / 2;
        return Text.left(Head) + Dots + Text.right(Kept - Head);
    };
    if (Width(Shortened(0)) > MaxWidth)
        return Dots;
    while (Low < High) {
        // Mid rounds up so that Low = Mid always moves the search on; with Low 2 and High 3, Mid
        // is 3 and the loop ends either way.
        const qsizetype Mid = (Low + High + 1) / 2;
        if (Width(Shortened(Mid)) <= MaxWidth)
            Low = Mid;
        else
            High = Mid - 1;
    }
    return Shortened(Low);
}

int GaugeFillWidth(int Position, int Width) {
    if (Width <= 0 || Position <= 0)
        return 0;
    return int(qint64(Width) * std::min(Position, 100) / 100);
}

QString GaugeText(int Position) {
    return QString::number(Position) + QLatin1Char('%');
}

} // namespace brevitor
