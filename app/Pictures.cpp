/*
 * Draws every picture the program uses with QPainter at run time, so no image files are loaded.
 * Small helpers in the anonymous namespace draw shared shapes in 16-pixel coordinates: a ruled
 * page, a folder, a cross, a lettered round sign and an arrow with a two-winged head. DrawPicture
 * combines them for one image-list index, and ImageListPicture paints that onto a transparent,
 * antialiased 16 x 16 image. The status glyphs use a different method: flat, unsmoothed discs on
 * one solid background colour, which the status panel later turns transparent. LogoPicture and
 * WindowIcon paint their larger pictures directly.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace brevitor {

namespace {

// The image is premultiplied ARGB and filled transparent, so any pixel a picture leaves untouched
// stays see-through when the image becomes an icon.
QImage Blank(int Width, int Height) {
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    return Image;
}

// Draws a white page with a grey border, ruled every 2.5 pixels from 3 below its top edge and
// inset 2 pixels from each side.
void Page(QPainter &P, QRectF R) {
    P.setPen(QPen(QColor(90, 90, 90), 1));
    P.setBrush(Qt::white);
    P.drawRect(R);
    P.setPen(QPen(QColor(150, 150, 190), 1));
    // Rules stop before bottom minus 1. For the minimize page, with top 1.5 and height 13 (bottom
    // 14.5), rules fall at 4.5, 7, 9.5 and 12, so there are four of them.
    for (qreal y = R.top() + 3; y < R.bottom() - 1; y += 2.5)
        P.drawLine(QPointF(R.left() + 2, y), QPointF(R.right() - 2, y));
}

// The closed folder has a tab on its top left; Open adds a lighter front flap that slants out to x
// 15.5, past the back of the folder.
void Folder(QPainter &P, bool Open) {
    P.setPen(QPen(QColor(120, 90, 10), 1));
    P.setBrush(QColor(230, 190, 60));
    // Coordinates end in .5 so that 1-pixel outlines fall on pixel centres and stay sharp under
    // antialiasing.
    P.drawPolygon(QPolygonF({{1.5, 4.5}, {6.5, 4.5}, {7.5, 5.5}, {13.5, 5.5}, {13.5, 13.5}, {1.5, 13.5}}));
    if (Open) {
        P.setBrush(QColor(250, 220, 110));
        P.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
    }
}

// Draws both diagonals of R in red with round caps; Width sets the stroke, so case 2 and case 8
// can use different weights.
void Cross(QPainter &P, QRectF R, qreal Width) {
    P.setPen(QPen(QColor(200, 30, 30), Width, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(R.topLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomLeft());
}

// The radial gradient is centred at (6, 5), up and to the left of the disc's centre (8, 8), which
// puts a highlight there; the letter is drawn bold and white, centred in the same 13-pixel square
// as the disc.
void RoundSign(QPainter &P, const QColor &Colour, const QString &Letter) {
    QRadialGradient Shade(QPointF(6, 5), 9);
    Shade.setColorAt(0, Colour.lighter(160));
    Shade.setColorAt(1, Colour);
    P.setPen(QPen(Colour.darker(150), 1));
    P.setBrush(Shade);
    P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont Font(QStringLiteral("Sans Serif"));
    Font.setPixelSize(11);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(Qt::white);
    P.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, Letter);
}

void Arrow(QPainter &P, QPointF From, QPointF To, const QColor &Colour) {
    P.setPen(QPen(Colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.drawLine(From, To);
    const QLineF Line(To, From);
    QLineF Wing1 = Line, Wing2 = Line;
    Wing1.setLength(3.5);
    Wing2.setLength(3.5);
    Wing1.setAngle(Line.angle() + 40);
    Wing2.setAngle(Line.angle() - 40);
    P.drawLine(Wing1);
    P.drawLine(Wing2);
}

// Index must follow the order listed in Pictures.h, because the menus pick their pictures by
// number. An index outside 0..12 reaches default and leaves the image blank.
void DrawPicture(QPainter &P, int Index) {
    switch (Index) {
    case 0: // open backup: a folder with a backup page on it
        Folder(P, false);
        P.setPen(QPen(QColor(40, 90, 160), 1));
        P.setBrush(QColor(200, 220, 250));
        P.drawRect(QRectF(7.5, 0.5, 7, 9));
        P.setPen(QColor(40, 90, 160));
        P.drawText(QRectF(7.5, 0.5, 7, 9), Qt::AlignCenter, QStringLiteral("b"));
        break;
    case 1: // minimize: a page squeezed by two arrows
        Page(P, QRectF(4.5, 1.5, 7, 13));
        Arrow(P, QPointF(0.5, 8), QPointF(4.5, 8), QColor(20, 130, 40));
        Arrow(P, QPointF(15.5, 8), QPointF(11.5, 8), QColor(20, 130, 40));
        break;
    case 2: // delete all: a stack of pages crossed out
        Page(P, QRectF(4.5, 0.5, 9, 11));
        Page(P, QRectF(1.5, 3.5, 9, 11));
        Cross(P, QRectF(6, 7, 8, 8), 2);
        break;
    case 3: // exit: a door with an arrow leaving it
        P.setPen(QPen(QColor(90, 60, 30), 1));
        P.setBrush(QColor(170, 120, 70));
        P.drawRect(QRectF(2.5, 1.5, 7, 13));
        P.setBrush(QColor(240, 220, 90));
        P.drawEllipse(QRectF(7, 8, 1.5, 1.5));
        Arrow(P, QPointF(8, 5), QPointF(15, 5), QColor(200, 30, 30));
        break;
    // The case needs braces because it declares a local path. The arc starts at 200 degrees and
    // sweeps 290 degrees clockwise, and the filled triangle is placed at its start.
    case 4: { // restore: an arrow turning back
        QPainterPath Turn;
        Turn.arcMoveTo(QRectF(3, 3, 10, 10), 200);
        Turn.arcTo(QRectF(3, 3, 10, 10), 200, -290);
        P.setPen(QPen(QColor(30, 90, 190), 2, Qt::SolidLine, Qt::RoundCap));
        P.setBrush(Qt::NoBrush);
        P.drawPath(Turn);
        P.setBrush(QColor(30, 90, 190));
        P.setPen(Qt::NoPen);
        P.drawPolygon(QPolygonF({{0.5, 6.5}, {6.5, 6.5}, {3, 11.5}}));
        break;
    }
    case 5: // open: an open folder
        Folder(P, true);
        break;
    case 6: // save log: a floppy disk
        P.setPen(QPen(QColor(20, 30, 90), 1));
        P.setBrush(QColor(50, 70, 170));
        P.drawRect(QRectF(1.5, 1.5, 13, 13));
        P.setBrush(Qt::white);
        P.drawRect(QRectF(3.5, 1.5, 9, 6));
        P.setBrush(QColor(190, 190, 200));
        P.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case 7: // free log: a page wiped by an eraser
        Page(P, QRectF(2.5, 0.5, 10, 14));
        P.setPen(QPen(QColor(150, 40, 40), 1));
        P.setBrush(QColor(240, 150, 160));
        P.drawPolygon(QPolygonF({{7.5, 9.5}, {12.5, 4.5}, {15.5, 7.5}, {10.5, 12.5}}));
        break;
    case 8: // delete: a red cross
        Cross(P, QRectF(3, 3, 10, 10), 2.5);
        break;
    case 9: // mail: an envelope
        P.setPen(QPen(QColor(110, 90, 40), 1));
        P.setBrush(QColor(250, 240, 200));
        P.drawRect(QRectF(0.5, 3.5, 15, 10));
        P.drawPolyline(QPolygonF({{0.5, 3.5}, {8, 9.5}, {15.5, 3.5}}));
        break;
    case 10: // help
        RoundSign(P, QColor(30, 100, 200), QStringLiteral("?"));
        break;
    case 11: // info
        RoundSign(P, QColor(20, 140, 160), QStringLiteral("i"));
        break;
    case 12: { // web page: a globe
        P.setPen(QPen(QColor(20, 80, 150), 1));
        P.setBrush(QColor(120, 180, 240));
        P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        P.setBrush(Qt::NoBrush);
        P.drawEllipse(QRectF(5, 1.5, 6, 13));
        P.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    }
    default:
        break;
    }
}

// Three discs are stacked from largest to smallest: a dark rim, a mid-coloured body, and a small
// light spot up and to the left as the highlight.
QImage Ball(const QColor &Light, const QColor &Mid, const QColor &Dark) {
    // Few flat colours without smoothing, so that the background colour stays exactly one colour
    // and the glyph panel can draw it transparent.
    QImage Image(16, 16, QImage::Format_RGB32);
    Image.fill(QColor(255, 0, 255));
    QPainter P(&Image);
    P.setPen(Qt::NoPen);
    P.setBrush(Dark);
    P.drawEllipse(QRect(2, 2, 12, 12));
    P.setBrush(Mid);
    P.drawEllipse(QRect(3, 3, 9, 9));
    P.setBrush(Light);
    P.drawEllipse(QRect(5, 4, 4, 4));
    return Image;
}

} // namespace

// Antialiasing is used here, unlike in Ball, because these pictures sit on real transparency, and
// smoothed edges do no harm there.
QImage ImageListPicture(int Index) {
    QImage Image = Blank(16, 16);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    DrawPicture(P, Index);
    return Image;
}

QIcon ImageListIcon(int Index) {
    return QIcon(QPixmap::fromImage(ImageListPicture(Index)));
}

// Green and red differ only in the three shades passed in; both come out with the same background
// colour at the lower-left pixel.
QImage GreenGlyph() {
    return Ball(QColor(200, 255, 200), QColor(0, 200, 0), QColor(0, 110, 0));
}

QImage RedGlyph() {
    return Ball(QColor(255, 200, 200), QColor(230, 0, 0), QColor(128, 0, 0));
}

// The format has no alpha channel, because the gradient fills the whole image before anything else
// is drawn.
QImage LogoPicture() {
    QImage Image(400, 290, QImage::Format_RGB32);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    QLinearGradient Sky(0, 0, 0, 290);
    Sky.setColorAt(0, QColor(12, 30, 80));
    Sky.setColorAt(1, QColor(40, 110, 170));
    P.fillRect(Image.rect(), Sky);

    // A wide tag squeezed into a narrow one: the program's idea in one picture.
    QFont Code(QStringLiteral("Monospace"));
    Code.setPixelSize(22);
    Code.setBold(true);
    P.setFont(Code);
    P.setPen(QColor(255, 255, 255, 90));
    P.drawText(QRect(30, 48, 340, 30), Qt::AlignCenter, QStringLiteral("<p   align = \"center\" >"));
    P.setPen(QColor(255, 210, 80));
    P.drawText(QRect(30, 150, 340, 30), Qt::AlignCenter, QStringLiteral("<center>"));
    // Draws two mirrored arrows that point from the wide tag down towards the narrow one. Side -1
    // runs from (80, 90) to (150, 140) and Side 1 from (320, 90) to (250, 140); the two short
    // strokes at To form each head.
    for (int Side : {-1, 1}) {
        const QPointF From(200 + Side * 120, 90), To(200 + Side * 50, 140);
        P.setPen(QPen(QColor(120, 220, 120), 4, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(From, To);
        P.drawLine(To, To + QPointF(-Side * 2, -14));
        P.drawLine(To, To + QPointF(Side * 14, -4));
    }
    QFont Title(QStringLiteral("Sans Serif"));
    Title.setPixelSize(40);
    Title.setBold(true);
    P.setFont(Title);
    P.setPen(Qt::white);
    P.drawText(QRect(0, 88, 400, 50), Qt::AlignCenter, QStringLiteral("Brevitor"));
    return Image;
}

// Draws a page holding a pair of angle brackets, with two green arrows pressing in on it from the
// left and right edges, on a transparent 32 x 32 image.
QIcon WindowIcon() {
    QImage Image = Blank(32, 32);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(QColor(60, 60, 60), 1));
    P.setBrush(Qt::white);
    P.drawRect(QRectF(8.5, 2.5, 15, 27));
    P.setPen(QPen(QColor(0, 0, 160), 2));
    P.drawPolyline(QPolygonF({{14, 9}, {11, 12}, {14, 15}}));
    P.drawPolyline(QPolygonF({{18, 9}, {21, 12}, {18, 15}}));
    Arrow(P, QPointF(0.5, 22), QPointF(8.5, 22), QColor(0, 150, 0));
    Arrow(P, QPointF(31.5, 22), QPointF(23.5, 22), QColor(0, 150, 0));
    return QIcon(QPixmap::fromImage(Image));
}

} // namespace brevitor
