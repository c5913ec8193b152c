#pragma once
/// \file TrayAccessor.h
/// The node through which plug-ins add items to the trays.

#include "Node.h"

#include <QtCore/QString>

namespace kalvex {

/// One process-wide accessor (`GetInstance`, also `Kernel::TrayAccessor`) without data of its
/// own: every call goes to the open trays.
/// Thread-safety: GUI thread only.
class TrayAccessor : public virtual Node
{
    KALVEX_DECLARE_CLASS(TrayAccessor)

public:
    /// Copies the node part, the only state there is.
    TrayAccessor(const TrayAccessor &cOther);
    TrayAccessor &operator=(const TrayAccessor &cOther);
    ~TrayAccessor() override;

    /// The accessor, made on the first call.
    static TrayAccessor *GetInstance();

    /// In every open tray of the kind, adds an item of that kind with the item name and the
    /// picture (the item name when the path is empty), shows it chosen and activates it. A
    /// tray that has an item of that name already chooses that one.
    void AddAndSelectTrayItem(QString sKind, QString sItemName, QString sImagePath);

protected:
    TrayAccessor();
    friend Node *CreateInstancesOf<TrayAccessor>(unsigned);

private:
    static TrayAccessor *s_pThis;
};

} // namespace kalvex
