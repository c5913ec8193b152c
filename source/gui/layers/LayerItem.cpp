/*
 * Registers the row type with Qt and settles who frees the child rows: the original does, a copy
 * only borrows them.
 */
#include "LayerItem.h"

namespace {

void RegisterLayerItemType()
{
    static const int s_iType = qRegisterMetaType<LayerItem>("LayerItem");
    Q_UNUSED(s_iType);
}

} // namespace

LayerItem::LayerItem()
{
    RegisterLayerItemType();
}

LayerItem::LayerItem(const LayerItem &cOther)
    : children(cOther.children), parent(cOther.parent), name(cOther.name), visibility(cOther.visibility),
      locked(cOther.locked), strength(cOther.strength), blendMode(cOther.blendMode), modeText(cOther.modeText),
      renderAs(cOther.renderAs), size(cOther.size), bits(cOther.bits), format(cOther.format), path(cOther.path),
      level(cOther.level), kind(cOther.kind), decoration(cOther.decoration), channel(cOther.channel),
      m_bOwnsChildren(false)
{
    RegisterLayerItemType();
    layerLink.SetPointerValue(cOther.layerLink.PointerValue(), true);
}

// Deleting a child runs this destructor again, so a whole subtree goes with its top row; a copy's
// child pointers are valid only while the original lives.
LayerItem::~LayerItem()
{
    if (m_bOwnsChildren)
        qDeleteAll(children);
}
