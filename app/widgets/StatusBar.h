// A status bar of typed panels: a picture, a path shortened in the middle, a progress gauge.
// Each panel has an enabled flag; a disabled panel shows only its frame but keeps its text,
// picture and position for when it is enabled again.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace brevitor {

enum class TdfsStatusPanelType { sptGlyph, sptEllipsisPath, sptGauge };

class TdfsStatusBar;

class TdfsStatusPanel {
public:
    TdfsStatusPanel(TdfsStatusBar &Owner, TdfsStatusPanelType Type, int Width);

    TdfsStatusPanelType PanelType() const { return FType; }
    // The panel's width; a glyph panel is widened to fit its picture.
    int Width() const;
    bool Bevel() const { return FBevel; }
    void SetBevel(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    QString Text() const { return FText; }
    void SetText(const QString &Value);
    // Gauge position, a byte; the bar is full at 100 and above.
    int GaugePosition() const { return FGaugePosition; }
    void SetGaugePosition(quint8 Value);
    // The panel keeps its own copy of the picture; the colour of the picture's lower-left pixel
    // is drawn transparent.
    const QImage &Glyph() const { return FGlyph; }
    void SetGlyph(const QImage &Picture);

private:
    TdfsStatusBar &FOwner;
    TdfsStatusPanelType FType;
    int FWidth;
    bool FBevel = true;
    bool FEnabled = true;
    QString FText;
    int FGaugePosition = 0;
    QImage FGlyph;
};

class TdfsStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TdfsStatusBar(QWidget *Parent = nullptr);
    ~TdfsStatusBar() override;

    TdfsStatusPanel &AddPanel(TdfsStatusPanelType Type, int Width);
    int PanelCount() const { return int(FPanels.size()); }
    TdfsStatusPanel &Panels(int Index) { return *FPanels.at(Index); }
    const TdfsStatusPanel &Panels(int Index) const { return *FPanels.at(Index); }

    // Where panel Index stands, frame included, and the area inside its frame.
    QRect PanelRect(int Index) const;
    QRect PanelInnerRect(int Index) const;
    // The text a path panel shows at its present width and font.
    QString DisplayedText(int Index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    friend class TdfsStatusPanel;
    void PanelChanged() { update(); }

    std::vector<std::unique_ptr<TdfsStatusPanel>> FPanels;
};

} // namespace brevitor
