#pragma once
// The "Create New Paint Layer" dialog: name, texture size, file format with its bit depth and
// the channel of a new paint layer.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class LayerModel;
class QComboBox;
class QLineEdit;

namespace GUI {

/// The modal dialog of a new paint layer. The full form (texture-coordinate painting) offers
/// the sizes and the image class's writable formats; the form without size (per-face
/// painting) offers the formats of the registered "PtexPaintExporter". The last chosen
/// format and size are remembered in the preferences. A name that a layer of the model has
/// already, in any case, is refused.
/// Thread-safety: GUI thread only.
class PLPDialog : public QDialog
{
    Q_OBJECT

public:
    /// Throws `kalvex::Error *` for the form without size when no per-face exporter offers
    /// a format.
    PLPDialog(LayerModel *pModel, bool withSize, QWidget *pParent = nullptr);
    ~PLPDialog() override;

    /// Runs the dialog through the application's modal-dialog runner; once accepted, `bits`
    /// and `format` are set and the preferences remember the choice.
    int exec() override;

    QString name() const;
    void setName(const QString &sName);
    /// The chosen edge length; 2048 for the form without size.
    int size() const;
    /// −1 until an accepted `exec`.
    int bits() const { return m_iBits; }
    /// Empty until an accepted `exec`.
    QString format() const { return m_sFormat; }
    QString channel() const;
    void addChannel(const QString &sChannel);
    /// Selects the channel entry of that text; the first one when none has it.
    void selectChannel(const QString &sChannel);

    bool HasSize() const { return m_bWithSize; }
    QLineEdit *NameEdit() const { return m_pNameEdit; }
    QComboBox *SizeBox() const { return m_pSizeBox; }
    QComboBox *SaveAsBox() const { return m_pSaveAsBox; }
    QComboBox *ChannelBox() const { return m_pChannelBox; }

    /// Bits per channel that a format text names: "[16 bit" 16, "[32 bit" 32, else 8.
    static int BitsOfFormatText(const QString &sText);

public slots:
    void accept() override;

private:
    void BuildForm();
    void FillImageFormats();
    void FillExporterFormats();

    LayerModel *m_pModel;
    bool m_bWithSize;
    bool m_bRunning = false;
    int m_iBits = -1;
    QString m_sFormat;
    QLineEdit *m_pNameEdit = nullptr;
    QComboBox *m_pSizeBox = nullptr;
    QComboBox *m_pSaveAsBox = nullptr;
    QComboBox *m_pChannelBox = nullptr;
};

} // namespace GUI
