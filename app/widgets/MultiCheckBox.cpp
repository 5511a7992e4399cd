/*
 * Draws a check box on a QAbstractButton so that its caption can wrap. The box size and the
 * caption's left edge come from the style's indicator and label-spacing metrics, and both the box
 * and the first text line start kTop pixels from the top. heightForWidth measures the wrapped
 * caption at a given width, so layouts can make room for more lines. paintEvent draws the box, the
 * text and the focus frame in those same rectangles.
 */
#include "MultiCheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace brevitor {

namespace {
constexpr int kCaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
constexpr int kTop = 1; // the first text line and the box share this top margin
} // namespace

TMultiCheckBox::TMultiCheckBox(QWidget *Parent) : QAbstractButton(Parent) {
    setCheckable(true);
    setAutoRepeat(false);
    // The fixed vertical policy, together with hasHeightForWidth, leaves the height to
    // heightForWidth instead of the layout stretching it.
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::CheckBox));
}

QSize TMultiCheckBox::IndicatorSize() const {
    QStyleOptionButton Option;
    Option.initFrom(this);
    return QSize(style()->pixelMetric(QStyle::PM_IndicatorWidth, &Option, this),
                 style()->pixelMetric(QStyle::PM_IndicatorHeight, &Option, this));
}

int TMultiCheckBox::CaptionLeft() const {
    QStyleOptionButton Option;
    Option.initFrom(this);
    return IndicatorSize().width() + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &Option, this);
}

QRect TMultiCheckBox::IndicatorRect() const {
    const QSize Size = IndicatorSize();
    // The box stands level with the middle of the first caption line.
    const int LineHeight = fontMetrics().height();
    // For example, with a 17-pixel line and a 13-pixel box the top is 1 + 2 = 3. A box taller than
    // the line gets no offset and starts at kTop.
    const int Top = kTop + std::max(0, (LineHeight - Size.height()) / 2);
    return QRect(QPoint(0, Top), Size);
}

QRect TMultiCheckBox::CaptionBounds(int Width) const {
    // A height of 10000 leaves the wrapped text effectively unbounded, so the measured rectangle
    // covers every line. A width of at least 1 keeps the rectangle valid when the widget is
    // narrower than the box.
    const QRect Available(CaptionLeft(), kTop, std::max(1, Width - CaptionLeft()), 10000);
    return fontMetrics().boundingRect(Available, kCaptionFlags, text());
}

QRect TMultiCheckBox::CaptionRect() const {
    return QRect(CaptionLeft(), kTop, std::max(0, width() - CaptionLeft()), std::max(0, height() - kTop));
}

int TMultiCheckBox::heightForWidth(int Width) const {
    // Takes whichever of the caption and the box reaches lower. QRect::bottom is the last row, so
    // adding 2 leaves one spare pixel beneath it.
    return std::max(CaptionBounds(Width).bottom() + 2, IndicatorRect().bottom() + 2);
}

QSize TMultiCheckBox::sizeHint() const {
    // The preferred width fits the whole caption on one line.
    const int Width = CaptionLeft() + fontMetrics().horizontalAdvance(text()) + 2;
    return QSize(Width, heightForWidth(Width));
}

QSize TMultiCheckBox::minimumSizeHint() const {
    // The minimum width is only the box, so a narrow layout wraps the caption instead of cutting
    // it off; the height follows from the current width.
    return QSize(IndicatorSize().width(), heightForWidth(width()));
}

void TMultiCheckBox::paintEvent(QPaintEvent *) {
    QPainter Painter(this);
    QStyleOptionButton Option;
    Option.initFrom(this);
    Option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (isDown())
        Option.state |= QStyle::State_Sunken;
    Option.rect = IndicatorRect();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &Option, &Painter, this);

    const QRect Caption = CaptionRect();
    style()->drawItemText(&Painter, Caption, kCaptionFlags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect Focus;
        Focus.initFrom(this);
        // The focus frame encloses only the measured text, widened by one pixel to each side and
        // downwards, and is clipped to the widget.
        Focus.rect = fontMetrics().boundingRect(Caption, kCaptionFlags, text()).adjusted(-1, 0, 1, 1) & rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Focus, &Painter, this);
    }
}

} // namespace brevitor
