// Fitting texts and values into the status bar's panels, independent of any screen.
#pragma once

#include <QString>
#include <functional>

namespace brevitor {

// Width of a text in pixels, as the font in use measures it.
using TTextWidth = std::function<int(const QString &)>;

// Text shortened in the middle: when Text is wider than MaxWidth, characters are taken out of
// its middle and replaced by "...", keeping as much of the beginning and the end as fits (the
// beginning gets the odd character). When not even "..." fits, the result is "...".
QString ElideMiddle(const QString &Text, int MaxWidth, const TTextWidth &Width);

// Pixels of a gauge of Width pixels filled for Position: Position/100 of it, full at 100 and above.
int GaugeFillWidth(int Position, int Width);

// The text over a gauge: the position in decimal followed by "%".
QString GaugeText(int Position);

} // namespace brevitor
