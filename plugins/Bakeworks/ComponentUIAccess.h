#pragma once
// How the option panels read an extraction's settings: its switches by key, and its target
// and source lists as levels.

#include "Bakeworks.h"
#include "ImageUtilizer.h"
#include "Info.h"

#include "AttributeInstance.h"

#include <QtCore/QVector>

namespace kalvex::bakeworks {

/// The operation's switch of the key, or null when it has none of that type.
inline AttributeInstance<bool> *BoolSetting(Bakeworks &cOperation, const char *pKey)
{
    return dynamic_cast<AttributeInstance<bool> *>(cOperation.AttributeByID(QString::fromLatin1(pKey)));
}

/// The target list of an operation that keeps one (an `Info`), or null.
inline LevelList *TargetList(Bakeworks &cOperation)
{
    auto *pInfo = dynamic_cast<Info *>(&cOperation);
    return pInfo ? &pInfo->m_aTargets : nullptr;
}

/// The levels of the target list in order; null for an empty entry.
inline QVector<SubdivisionLevel *> TargetLevels(Bakeworks &cOperation)
{
    QVector<SubdivisionLevel *> aLevels;
    if (const LevelList *pList = TargetList(cOperation))
        for (uint32_t i = 0; i < pList->Count(); ++i)
            aLevels.push_back(pList->Level(i));
    return aLevels;
}

/// Sets the output file name the user chose, with its change event; an image utilizer may
/// first ask about the vector map's "_vdm" mark.
inline void SetChosenFileMask(Utilizer &cUtilizer, const QString &sMask)
{
    if (auto *pImage = dynamic_cast<ImageUtilizer *>(&cUtilizer))
        pImage->EditFileMask(sMask);
    else
        cUtilizer.m_sFileMask.SetValue(sMask, 0);
}

inline QVector<SubdivisionLevel *> SourceLevels(const Bakeworks &cOperation)
{
    QVector<SubdivisionLevel *> aLevels;
    for (unsigned i = 0; i < cOperation.SourceCount(); ++i)
        aLevels.push_back(cOperation.Source(i));
    return aLevels;
}

} // namespace kalvex::bakeworks
