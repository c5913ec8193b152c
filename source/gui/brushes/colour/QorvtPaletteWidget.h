#pragma once
// The colour picker's palettes: a selector row above a 16 × 16 colour well that shows one
// palette of 256 colours. Palettes come built in ("Default"), new (named through the file
// chooser, white) or from files: the text palette file (read and written) and colour-swatch
// ".aco" files (read). Clicking a cell reports its colour; right-clicking stores the colour
// given with `newColor`; edits stay in memory until "Save...".
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtPaletteData.h"

#include <QtCore/QIODevice>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QorvtColorWell;
class QorvtLoadSaveWidget;

class QorvtPaletteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtPaletteWidget(QWidget *pParent = nullptr);
    ~QorvtPaletteWidget() override;

    QorvtLoadSaveWidget *loadSaveWidget() const { return m_pLoadSave; }
    QorvtColorWell *well() const { return m_pWell; }
    int paletteCount() const { return int(m_aPalettes.size()); }
    const QorvtPaletteData &palette(int i) const { return *m_aPalettes[std::size_t(i)]; }

    /// Reads a text palette file into palette iIndex (−1: a new palette); false when the file
    /// cannot be opened or is no text palette.
    bool loadTextPalette(const QString &sFile, int iIndex);
    /// Reads a colour-swatch file the same way.
    bool loadAcoPalette(const QString &sFile, int iIndex);

signals:
    void colorChanged(const QorvtColor &c);

public slots:
    /// The colour a right click stores into a cell; no signal, no repaint.
    void newColor(const QorvtColor &c);
    /// Asks for a palette file and loads it, or loads it again in place.
    void load(bool bChecked = false);
    /// Asks where to save the current palette as a text palette file and writes it.
    void saveCurrent(bool bChecked = false);
    /// Shows palette iIndex; the index of "New..." asks for a new palette's file name.
    void changePaletteTo(int iIndex);

private slots:
    void selected(int iRow, int iColumn);

private:
    /// Reads a file with the reader into a fresh palette and takes it.
    bool loadPalette(const QString &sFile, int iIndex, QIODevice::OpenModeFlag eMode,
                     bool (*pRead)(QIODevice &, QorvtPaletteData &));
    /// Puts the palette read from a file in place (iIndex) or appends it (−1).
    void takePalette(std::unique_ptr<QorvtPaletteData> pPalette, int iIndex);
    void showPalette(int iIndex);

    QorvtLoadSaveWidget *m_pLoadSave;
    QorvtColorWell *m_pWell;
    std::vector<std::unique_ptr<QorvtPaletteData>> m_aPalettes;
};
