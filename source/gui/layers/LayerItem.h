#pragma once
// One row of a layer tree: the values its columns show and its link to the scene layer.

#include "AttributePointer.h"
#include "Layer.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace kalvex {
class TexturePool;
}

/// A row of a `LayerModel`: display values copied from one scene object (a geometry, a paint
/// channel, a layer or a layer mask) plus a link to the scene layer, which becomes null by
/// itself when the layer goes away. A row owns the rows in `children`. A copy holds every
/// value and link and the same `children` and `parent` pointers, but owns none of them:
/// destroying a copy frees nothing. Registered with Qt's meta-types as "LayerItem".
/// Thread-safety: GUI thread only.
class LayerItem
{
public:
    LayerItem();
    LayerItem(const LayerItem &cOther);
    LayerItem &operator=(const LayerItem &) = delete;
    ~LayerItem();

    QList<LayerItem *> children; ///< the rows below this one, in order
    LayerItem *parent = nullptr; ///< the row above; the model's root for top-level rows
    QString name;                ///< column 0
    int visibility = 0;          ///< column 2: 0 hidden, 1 visible, 2 solo
    bool locked = false;         ///< column 1
    float strength = 100.0f;     ///< column 3, percent
    QString blendMode;           ///< paint column 4, written with the edit role
    QString modeText;            ///< paint column 4, written with the display role
    QString renderAs;            ///< column 5
    QString size;                ///< column 6, edge length in pixels
    int bits = 16;               ///< column 7, bits per channel
    QString format;              ///< column 8
    QString path;                ///< column 9, the save format
    int level = -1;              ///< sculpt column 4; -1 for none
    int kind = 0;                ///< a `LayerItemKind`
    QString decoration;          ///< icon file of column 0
    /// The row's scene layer; a link without owner node and with an empty name.
    kalvex::AttributePointer<kalvex::Layer> layerLink{nullptr, QString()};
    kalvex::TexturePool *channel = nullptr; ///< the paint channel of a channel row; not owned

private:
    bool m_bOwnsChildren = true; ///< false for copies
};

Q_DECLARE_METATYPE(LayerItem)
