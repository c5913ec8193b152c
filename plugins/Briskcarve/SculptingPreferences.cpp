// Registration and reading of the "Sculpting" preferences.
#include "SculptingPreferences.h"

#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "Kernel.h"
#include "Preferences.h"

#include <QtCore/QCoreApplication>

namespace kalvex::SculptingPreferences {

namespace {

// Keeps the sculpting switches and the level factor as attributes of the kernel's preferences
// node, holding no values or pointers of its own. Every read looks its attribute up again by key,
// casts it to the expected type and falls back to a default. Those fallbacks repeat the defaults
// given at registration, so the two must change together.
const char *const s_pCategory = "Sculpting";

// The keys double as source texts for the labels, so rewording a key changes both the attribute's
// ID and its translation lookup.
QString Text(const char *pText)
{
    return QCoreApplication::translate("Briskcarve", pText);
}

bool BoolValue(const char *pKey, bool bDefault)
{
    // The cast passes null through, so the one test below covers a missing node, an unregistered
    // key and an attribute of another type.
    const auto *pAttribute = dynamic_cast<const AttributeInstance<bool> *>(Find(pKey));
    return pAttribute ? pAttribute->Value() : bDefault;
}

} // namespace

void Register()
{
    Preferences *pPreferences = Kernel()->Preferences();
    // The render key stands for the whole set: once it is found, none of the others is registered.
    if (!pPreferences || Find(s_pRender))
        return;
    const QString sCategory = QString::fromLatin1(s_pCategory);
    const QString sCategoryText = Text(s_pCategory);
    auto RegisterBool = [&](const char *pKey, bool bDefault) {
        pPreferences->RegisterBoolVariable(QString::fromLatin1(pKey), sCategory, Text(pKey), sCategoryText, bDefault);
    };
    RegisterBool(s_pRender, true);
    AttributeFloatRange *pFactor = pPreferences->RegisterFloatVariable(QString::fromLatin1(s_pLevelFactor), sCategory,
                                                                       Text(s_pLevelFactor), sCategoryText, 1.0f);
    pFactor->SetMin(0.25f);
    pFactor->SetMax(4.0f);
    RegisterBool(s_pOriginalDataForFlatten, false);
    RegisterBool(s_pVertexWeightsForFlatten, false);
    RegisterBool(s_pWaxFillsOnly, false);
    RegisterBool(s_pWaxScrapesOnly, false);
}

Attribute *Find(const char *pKey)
{
    Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->AttributeByID(QString::fromLatin1(pKey)) : nullptr;
}

void UpdateVisibility()
{
    const bool bVisible = Kernel()->IsTestModeOn();
    // Keys not yet registered are skipped, so a call before registration changes nothing.
    for (const char *pKey : s_aKeys)
        if (Attribute *pAttribute = Find(pKey))
            pAttribute->SetVisible(bVisible);
}

bool RenderBriskCarve()
{
    return BoolValue(s_pRender, true);
}

void DisableRendering()
{
    // Without a registered attribute the request is not kept: RenderBriskCarve goes on answering
    // true, and a later Register starts from true.
    if (auto *pAttribute = dynamic_cast<AttributeInstance<bool> *>(Find(s_pRender)))
        *pAttribute = false;
}

float LevelFactor()
{
    const auto *pAttribute = dynamic_cast<const AttributeFloatRange *>(Find(s_pLevelFactor));
    return pAttribute ? pAttribute->Value() : 1.0f;
}

bool UseOriginalDataForFlatten()
{
    return BoolValue(s_pOriginalDataForFlatten, false);
}

bool UseVertexWeightsForFlatten()
{
    return BoolValue(s_pVertexWeightsForFlatten, false);
}

bool WaxFillsOnly()
{
    return BoolValue(s_pWaxFillsOnly, false);
}

bool WaxScrapesOnly()
{
    return BoolValue(s_pWaxScrapesOnly, false);
}

} // namespace kalvex::SculptingPreferences
