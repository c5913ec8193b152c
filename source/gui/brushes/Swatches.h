#pragma once
// A palette's swatch area: named colours as 45 × 45 squares in a grid on a kinetically
// scrolled strip, which the user adds to, selects, deletes, and saves to and loads from an XML
// swatch file.

#include "gui/brushes/colour/Colour.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class ClickableQLabel;
class KineticScrollFilter;
class QGridLayout;
class QScrollArea;

/// Owns its colours; the label list and the colour list stay in the same order, and the map
/// ties each label to its colour. Swatch files come from outside: a bad file never leaves a
/// half-made colour behind.
/// Thread-safety: GUI thread only.
class Swatches : public QWidget
{
    Q_OBJECT

public:
    explicit Swatches(QWidget *pParent = nullptr);
    ~Swatches() override;

    const QList<Colour *> &colours() const { return m_aColours; }
    const QList<ClickableQLabel *> &labels() const { return m_aLabels; }
    ClickableQLabel *selectedLabel() const { return m_pSelected; }
    QGridLayout *grid() const { return m_pGrid; }
    QScrollArea *scrollArea() const { return m_pScrollArea; }
    KineticScrollFilter *scroller() const { return m_pScroller; }
    QWidget *bottomSpacer() const { return m_pBottomSpacer; }
    QWidget *rightSpacer() const { return m_pRightSpacer; }

    /// The rows and columns of n swatches of the given size in a widget of the given size.
    static QSize GridSize(int iCount, QSize cWidget, QSize cSwatch);

public slots:
    void setC(Colour c);
    /// Writes the palette whole or not at all; a failure is shown and the old file stays.
    void writeSwatches(QString sPath);
    /// Appends the colours of the file; a malformed file keeps what was read before the error
    /// and says so.
    void loadSwatches(QString sPath);
    void deleteColour();

private slots:
    void imageLeftClicked();
    void imageRightClicked();

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    void addSwatch(Colour *pColour);
    void layoutSwatches();
    void warn(const QString &sTitle, const QString &sText) const;

    QList<Colour *> m_aColours;
    QList<ClickableQLabel *> m_aLabels;
    QHash<ClickableQLabel *, Colour *> m_aLabelColours;
    ClickableQLabel *m_pSelected = nullptr;
    QWidget *m_pPreview = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    KineticScrollFilter *m_pScroller = nullptr;
    QGridLayout *m_pGrid = nullptr;
    QWidget *m_pBottomSpacer = nullptr;
    QWidget *m_pRightSpacer = nullptr;
};
