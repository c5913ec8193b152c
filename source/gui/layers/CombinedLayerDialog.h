#pragma once
// The layer panel of the "Layers" tab: a sculpt page listing the active geometry's sculpt
// layers and a paint page listing its material's paint channels with their layers and masks.

#include "AttributePointer.h"
#include "AxisAlignedBoundingBox.h"
#include "Geometry.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Store.h"
#include "TexturePool.h"
#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtCore/QString>
#include <QtCore/QVariant>

class Layer3D;
class LayerDialog;
class LayerLevel;
class LayerModel;
class LayerView;
class QAction;
class QComboBox;
class QToolButton;

namespace kalvex {
class Layer;
}
namespace Operations {
class LayerOperation;
class PaintLayerOperation;
}

namespace GUI {

/// One panel with two pages (system 0 sculpt, 1 paint) over two layer models. Open panels
/// form a chain, newest first (`s_pFirst`), through which refreshes travel. A panel follows
/// the active geometry, its material and the material's channels through pointer attributes:
/// a content change of any of them rebuilds the matching page of every panel. A model is
/// never edited row by row: every refresh empties one model and builds it again.
/// Thread-safety: GUI thread only.
class CombinedLayerDialog : public Dialog, public DialogChain<CombinedLayerDialog>
{
    Q_OBJECT

public:
    /// The visibility of one paint row before a solo hid it, to restore it afterwards.
    struct SavedVisibility
    {
        bool m_bVisible = false;
        int m_iDepth = 0;          ///< 0 a channel row, 1 a layer row, 2 a mask row
        int m_iRow = -1;           ///< the top-level row
        int m_iChildRow = -1;      ///< -1 where it does not apply
        int m_iGrandchildRow = -1; ///< -1 where it does not apply
        int m_iNodeID = -1;        ///< the channel, layer or mask (`Node::ID`) the row is found by
    };
    /// The solo of one material's paint layer or mask.
    struct SoloState
    {
        LayerModel *m_pModel = nullptr;
        kalvex::Material *m_pMaterial = nullptr;
        QList<SavedVisibility> m_aSaved;
        kalvex::Layer *m_pLayer = nullptr; ///< the soloed layer or mask; null until set
    };

    CombinedLayerDialog(QWidget *pParent = nullptr, const QString &sName = QString());
    ~CombinedLayerDialog() override;

    /// The first panel of the chain (the newest), null when none is open.
    static CombinedLayerDialog *Current() { return s_pFirst; }
    /// Rebuilds the models of the system (0 sculpt, 1 paint) of every panel.
    static void RefreshAll(int system);
    /// Rebuilds the models of the system of every other panel; this one keeps its rows.
    void RefreshOtherPanels(int system);
    /// 1 while the paint page is shown, else 0.
    int CurrentSystem() const;
    /// Shows the page of the system (1 paint, anything else sculpt) and rebuilds its model.
    void SwitchToSystem(int system);
    /// The first panel shows the system, unless some panel shows it already.
    static void ActivateSystem(int system);
    /// Closes the strength editor, clears the selection and empties the model of the system.
    void ClearModel(int system);
    /// Empties both models of every panel, so that no row keeps a node of the old scene.
    static void ClearAll();
    /// Asks the first panel for a new paint layer, through a hidden temporary panel when
    /// none is open.
    static void NewLayerPaint();
    /// The file name a new paint layer's texture is made from: square tiles of the size,
    /// black and transparent, of the bits per channel, with the save format's text.
    static QString NewLayerTextureDescription(int size, int bits, const QString &format);
    /// A played script's new paint layer: made in the last channel of the material with the
    /// name (else the current channel), beside the channel's active layer, named, with its
    /// texture description, and made the active paint layer. No dialog, no undo step, no
    /// check of the name or the video memory. Null without a channel.
    kalvex::Layer *CreatePaintLayer(const QString &name, int bits, int size, const QString &channelName,
                                    const QString &format);

    /// The video memory a new paint layer's tiles take: edge² × 4 bytes at 8 bits, × 16 at
    /// 32 bits, × 8 otherwise; computed in 64 bits.
    static unsigned long long NewLayerMemoryEstimate(int size, int bits);
    /// Whether the textures' video memory plus the estimate exceeds the machine's total (or
    /// 512 MiB when the total is unknown, 1 MiB or less).
    static bool IsVideoMemoryShort(unsigned long long estimate);
    /// True when memory suffices or the user chose to go on regardless.
    static bool ConfirmNewLayerMemory(unsigned long long estimate);
    /// A layer name free of path and quoting characters, without a final full stop and not
    /// blank.
    static bool IsValidLayerName(const QString &name);
    /// Whether the texture-coordinate box leaves one unit tile (a high edge on a whole number
    /// still belongs to the tile below it).
    static bool SpansSeveralTiles(const kalvex::AxisAlignedBoundingBox &cBox);
    /// The paint row to select once the layer of the row is deleted: the row below, the row
    /// above for a last child, the parent for an only mask, the first layer of the next
    /// channel (cyclically) for an only layer; then the other rows under the chosen row's
    /// parent in turn. Never the deleted row or a row under it; invalid when none qualifies.
    /// Throws `kalvex::Error *` for an only child that is neither a layer nor a mask.
    static QModelIndex NextPaintRowAfterDelete(const LayerModel &cModel, const QModelIndex &cDeleted);

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    /// Writes the layer of the paint view's current row through its texture pool in the
    /// format ("bits,kind"); nothing for an empty file or a row without such a layer.
    void ExportPaintLayer(const QString &file, const QString &format);
    /// A new paint layer from the image file (and its sibling UV tiles) in the named channel,
    /// beside the active paint layer, named after the file: one undo step with its selection.
    void ImportPaintLayer(const QString &file, const QString &channel);

    /// Writes the current paint channel as one layered document per UV tile (see
    /// CombinedLayerDialogPSD.cpp). False when there was nothing to write; a document that
    /// cannot be written raises an `Error` naming it.
    bool DoExportPaintChannelToPSD(const QString &path);
    /// Reads the documents of the path back into the named channel, made current first:
    /// only layers whose pixels changed are written, as one undo step over all tiles.
    void DoImportPaintChannelFromPSD(const QString &path, const QString &channel);

    /// Empties and refills the model of the system (1 paint, anything else sculpt).
    void RebuildModel(int system);
    /// The visibility cell (column 2) of the second- or third-level row linked to the layer;
    /// invalid for null or a layer that is not listed.
    static QModelIndex FindVisibilityIndex(const LayerModel *model, const kalvex::Layer *layer);

    /// Marks the row at index as soloed and solos its layer: selected and shown, as the only
    /// layer drawn through the solo material when asColour, and with every other row of the
    /// material hidden (visibilities saved) when hideOthers. Only on the paint model.
    void SoloPaintLayer(LayerModel *model, const QModelIndex &index, bool asColour, bool hideOthers);
    /// Ends the solo of the panel's material: the solo material's overrides go and, with
    /// restoreVisibility, every saved row and its node gets its visibility back.
    void UnsoloPaintLayers(LayerModel *model, bool restoreVisibility);
    /// The solo material, made once per panel; null when its class is not registered.
    kalvex::Material *SoloMaterial();

    /// The freeze weight of every vertex the layer data moved: its offset length relative to
    /// the longest, through the line of steepness 10^(contrast - 0.5) that keeps the midpoint;
    /// other weights are left as they are.
    static void FreezeWeights(const LayerLevel &cData, float fContrast, float fMidpoint, kalvex::Store<float> &ioWeights);

    /// The channel that holds the layer or, for a mask, its layer.
    static kalvex::TexturePool *ChannelOf(const kalvex::Layer *pLayer);
    /// The internal name of the layer's blend mode in its channel's mixer; empty without one.
    static QString BlendModeNameOf(const kalvex::Layer *pLayer);

    LayerModel *PaintModel() const { return paintModel; }
    LayerModel *SculptModel() const { return sculptModel; }
    LayerView *PaintView() const { return paintView; }
    LayerView *SculptView() const { return sculptView; }
    LayerDialog *Switcher() const { return layerDialog; }
    QComboBox *ModeBox() const { return modeBox; }
    kalvex::LayerContainer *PaintChannel() const { return paintChannel.Value(); }
    const QList<SoloState *> &SoloStates() const { return soloStates; }
    QList<SoloState *> &SoloStates() { return soloStates; }
    /// Signal connections of the constructor that Qt refused (zero when all were made).
    int FailedConnections() const { return m_iFailedConnections; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    void OnSystemChanged(const QVariant &value);
    void OnRefreshPaint();
    void OnImportSculpt();

    void OnSelectSculpt(const QModelIndex &current, const QModelIndex &previous);
    void OnSelectPaint(const QModelIndex &current, const QModelIndex &previous);
    void OnOpacityChangedSculpt(float i);
    void OnOpacityChangedPaint(float i);
    void Clicked(const QModelIndex &index);
    void OnShowToggled();
    void OnUpdateItemName(const QModelIndex &idx, const QString &name, bool &accept);

    void OnNewLayerSculpt();
    void OnDeleteItemSculpt();
    void OnMirrorSculpt(QAction *pAction);
    void OnFlipSculpt(QAction *pAction);
    void OnMergeVisibleSculpt();
    void OnFlattenSculpt();
    void OnDuplicateSculpt();
    void OnSculptDrop(const QModelIndex &idx, int iPos);

    void OnFreezeFromSculpt(float fDefaultContrast, float fDefaultThreshold);
    void OnFreezeFromSculpt(float fDefaultContrast);
    void OnFreezeFromSculpt();
    void OnFreezeFromPaint();

    void OnNewLayerPaint();
    void OnNewLayerMaskPaint();

    void OnDeleteItemPaint();
    void OnDuplicatePaint();
    void OnMergeVisiblePaint();
    void OnMergeIntoParentPaint();
    void OnMergeMaskLayersPaint();
    void OnPaintModeChanged(const QString &sMode);
    void OnPaintDrop(const QModelIndex &idx, int iPos);

    void OnSoloSelected();
    void OnSoloAsColor();
    void OnUnsoloSelected();

    void OnImportPaint();
    void OnImportLayerMaskPaint();
    void OnExportItemPaint();

    void OnExportChannelToPSD();
    void OnImportChannelFromPSD();
    void OnReimportChannel(const QString &path, const QString &channel);

private:
    /// Makes the signal-to-slot connections of the table rows from iFirst to iLast (1-based).
    void Connect(int iFirst, int iLast);
    /// The watched pointer of texture i, made on first use.
    kalvex::AttributePointer<kalvex::TexturePool> &Channel(unsigned i);

    /// Executes and stores the record with its change notice switched off, clearing the redo
    /// history; a new undo step unless chained.
    static bool StoreQuiet(Operations::LayerOperation &cRecord, bool bChained);
    /// A heads-up warning when the textures use more video memory than the machine has.
    static void CheckVideoMemory();
    /// Stores the insert record as a new undo step and, chained, the selection of the layer
    /// it made; a failed insert shows the memory-shortage box and stores nothing more.
    bool StoreNewLayer(Operations::PaintLayerOperation &cInsert);
    /// The panel's geometry, else the active one.
    kalvex::Geometry *PanelGeometry() const;
    /// The one-time "Multiple Tiles" notice for the first paint layer over several tiles.
    void ShowMultipleTilesNotice();
    /// Stores a record of a merge, chained unless it is the command's first; false when it
    /// failed or changed nothing: the step stored so far is then undone, the panels refresh
    /// and the memory-shortage box is shown.
    bool StoreMergeRecord(Operations::PaintLayerOperation &cRecord, bool &ioStored);
    /// Selects the layer through a quiet record chained as ioStored says.
    void StoreSelect(kalvex::Layer *pLayer, bool &ioStored);
    void ClickPaintVisibility(const QModelIndex &index, kalvex::Layer *pLayer, int v, int iKind);

    SoloState *SoloStateOf(const kalvex::Material *pMaterial) const;
    static bool SoloAsColourPreferred();
    /// Every geometry drawn with the solo material is drawn with its own again.
    void RemoveSoloOverrides();
    void HideForSolo(SoloState &cState, kalvex::Layer *pSoloed);
    QModelIndex FindSavedRow(const SavedVisibility &cEntry) const;
    /// Solos the row of the interface's active paint layer, hiding the others.
    void SoloActivePaintLayer(bool bAsColour);

    /// The sculpt layer of the sculpt view's current row; null for the geometry row or none.
    Layer3D *CurrentSculptLayer() const;
    static QString SymmetryMissingText();
    /// The freeze dialog with the two values; false when it was not accepted.
    bool AskFreezeSettings(float &ioContrast, float &ioMidpoint);

    void RebuildPaintModel();
    void RebuildSculptModel();
    static void SelectRow(LayerView *pView, const QModelIndex &cIndex);

    static QModelIndex AddSculptLayerRow(LayerModel *model, const QModelIndex &parent, kalvex::Layer *pLayer);
    static QModelIndex AddGeometryRow(LayerModel *model, const QModelIndex &parent, kalvex::Geometry *pGeometry);
    static QModelIndex AddChannelRow(LayerModel *model, const QModelIndex &parent, kalvex::TexturePool *pChannel);
    static QModelIndex AddPaintLayerRow(LayerModel *model, const QModelIndex &parent, kalvex::Layer *pLayer);
    static QModelIndex AddMaskRow(LayerModel *model, const QModelIndex &parent, kalvex::Layer *pMask);


    LayerDialog *layerDialog = nullptr;
    LayerModel *paintModel = nullptr;
    LayerModel *sculptModel = nullptr;
    LayerModel *currentModel = nullptr;
    LayerView *paintView = nullptr;
    LayerView *sculptView = nullptr;
    QToolButton *newSculptLayerButton = nullptr;
    QToolButton *deleteSculptLayerButton = nullptr;
    QToolButton *sculptMaskButton = nullptr;
    QToolButton *newPaintLayerButton = nullptr;
    QToolButton *newPaintLayerMaskButton = nullptr;
    QToolButton *deletePaintLayerButton = nullptr;
    kalvex::AttributePointer<kalvex::LayerContainer> paintChannel{this, QString()};
    kalvex::AttributePointer<kalvex::Material> material{this, QString()};
    kalvex::AttributePointer<kalvex::Geometry> geometry{this, QString()};
    /// One watched pointer per texture of the material, entry i for texture i; grows with the
    /// material's texture count. The panel's node owns each attribute.
    kalvex::Store<kalvex::AttributePointer<kalvex::TexturePool> *> channels{"CombinedLayerDialog channels"};
    QComboBox *modeBox = nullptr;
    bool rebuilding = false;
    QString exportFilter;
    QList<SoloState *> soloStates;
    kalvex::Material *soloMaterial = nullptr;
    bool soloBusy = false;
    int m_iFailedConnections = 0;
};

} // namespace GUI
