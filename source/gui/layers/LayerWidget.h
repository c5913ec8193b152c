#pragma once
// One page of the layer panel: the layer view of one model, the buttons for new layers, masks,
// deleting and showing the mask, and the blend-mode box of paint layers.

#include <QtWidgets/QWidget>

class LayerModel;
class LayerView;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QSpacerItem;
class QToolButton;

/// The child widgets of the page, built in code; the panel finds them by object name.
struct LayerWidgetForm
{
    QGridLayout *gridLayout = nullptr;
    QSpacerItem *spacerItem = nullptr; ///< row 0, column 2; shrunk to nothing once built
    QHBoxLayout *hboxLayout = nullptr;
    QToolButton *newLayerButton = nullptr;
    QToolButton *newLayerMaskButton = nullptr;
    QToolButton *deleteLayerButton = nullptr;
    QToolButton *maskButton = nullptr;
    QSpacerItem *spacerItem1 = nullptr;
    QComboBox *modeBox = nullptr;
    LayerView *view = nullptr;

    void setupUi(QWidget *pPage);
    void retranslateUi(QWidget *pPage);
};

/// The page writes a chosen blend mode into the current row and announces it, enables the
/// blend-mode box by the current row's kind, and turns each strength from the strength editor
/// into an update of every selected row and one announcement.
/// Thread-safety: GUI thread only.
class LayerWidget : public QWidget
{
    Q_OBJECT

public:
    LayerWidget(LayerModel *pModel, QWidget *pParent = nullptr);
    ~LayerWidget() override;

    const LayerWidgetForm &form() const { return *ui; }

signals:
    /// The selected rows' strength was set to this value, in percent.
    void opacityChanged(float fValue);
    /// A blend mode was chosen: its internal name, not the shown text.
    void modeChanged(const QString &sMode);

private slots:
    /// Disables the blend-mode box on channel rows and enables it on the other kinds.
    virtual void indexChanged(const QModelIndex &current, const QModelIndex &previous);
    void modeChanged(int iEntry);
    void opacitySliderChanged(double value);

private:
    /// Lists the blend modes of the texture pools' mixer, grouped by separators. Without a
    /// pool class or mixer the box stays empty and the log says why.
    void AddBlendModes();

    LayerWidgetForm *ui;
};
