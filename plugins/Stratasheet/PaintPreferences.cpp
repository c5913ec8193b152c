#include "PaintPreferences.h"

#include "AttributeFloatRange.h"
#include "Kernel.h"
#include "Preferences.h"

#include <QtCore/QObject>

namespace kalvex::PaintPreferences {

void Register()
{
    Preferences *pPreferences = Kernel() ? Kernel()->Preferences() : nullptr;
    if (!pPreferences)
        return;
    // Each one separately: a preference that exists keeps its value.
    const QString sCategory = QStringLiteral("Paint");
    if (!pPreferences->AttributeByID(QString::fromLatin1(s_pMemoryUsage)))
    {
        AttributeFloatRange *pUsage = pPreferences->RegisterFloatVariable(
            QString::fromLatin1(s_pMemoryUsage), sCategory, QObject::tr(s_pMemoryUsage), QObject::tr("Paint"), 0.8f);
        pUsage->SetMin(0.0f);
        pUsage->SetMax(1.0f);
    }
    // The paint tools look this one up by its untranslated name, so it is shown as it is.
    if (!pPreferences->AttributeByID(QString::fromLatin1(s_pEnableBuffer)))
        pPreferences->RegisterBoolVariable(QString::fromLatin1(s_pEnableBuffer), sCategory,
                                           QString::fromLatin1(s_pEnableBuffer), QObject::tr("Paint"), false);
}

void UpdateVisibility()
{
    Preferences *pPreferences = Kernel() ? Kernel()->Preferences() : nullptr;
    if (!pPreferences)
        return;
    for (const char *pKey : {s_pMemoryUsage, s_pEnableBuffer})
        if (Attribute *pAttribute = pPreferences->AttributeByID(QString::fromLatin1(pKey)))
            pAttribute->SetVisible(Kernel()->IsTestModeOn());
}

} // namespace kalvex::PaintPreferences
