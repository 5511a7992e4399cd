// A check box whose caption wraps onto further lines, box and text aligned to the top.
#pragma once

#include <QAbstractButton>

namespace brevitor {

class TMultiCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit TMultiCheckBox(QWidget *Parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

    // Where the box and the caption are drawn.
    QRect IndicatorRect() const;
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QSize IndicatorSize() const;
    int CaptionLeft() const;
    QRect CaptionBounds(int Width) const;
};

} // namespace brevitor
