// Baking the paint layers of a model with ordinary UVs onto a copy with a new layout, through
// a map extraction with the multi-layer transfer component.
#include "Tintcarry.h"

#include "MultiLayersTransfer.h"

#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Component.h"

#include "AttributeEnumeration.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Layer.h"
#include "Scene.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

/// Puts the scene's active paint layer back and deletes the extraction, however the bake ends.
class BakeScope
{
public:
    BakeScope()
    {
        Scene *pScene = Kernel()->Scene();
        m_pActive = pScene ? pScene->ActivePaintLayer() : nullptr;
    }
    ~BakeScope()
    {
        delete m_pExtraction;
        if (Scene *pScene = Kernel()->Scene())
            pScene->SetActivePaintLayer(m_pActive);
    }
    BakeScope(const BakeScope &) = delete;
    BakeScope &operator=(const BakeScope &) = delete;

    Bakeworks *m_pExtraction = nullptr;

private:
    Layer *m_pActive = nullptr;
};

[[noreturn]] void CannotTransfer()
{
    throw new Error(QCoreApplication::translate("MultiLayersTransfer", "Cannot transfer the paint layers to the new UV layout"),
                    Error::ecGeneral, "BakeColorToMeshWithNewUVLayoutUsingBakeworks", "plugins/Tintcarry/Tintcarry",
                    __LINE__);
}

} // namespace

void BakeColorToMeshWithNewUVLayoutUsingBakeworks(SubdivisionLevel *pTarget, SubdivisionLevel *pSource,
                                                  unsigned iTileSize)
{
    BakeScope cScope;
    cScope.m_pExtraction = dynamic_cast<Bakeworks *>(Kernel()->CreateClassInstance(Bakeworks::StaticClass()));
    Bakeworks *pExtraction = cScope.m_pExtraction;
    if (!pExtraction)
        CannotTransfer();
    pExtraction->SetTargetCount(1);
    pExtraction->SetTarget(0, pTarget);
    pExtraction->SetSourceCount(1);
    pExtraction->SetSource(0, pSource);

    // Without the transfer component the run would move no paint while the layout goes on
    // to replace the UVs: refused before anything of the target changes.
    Component *pTransfer = pExtraction->ComponentByClassName(QStringLiteral("MultiLayersTransfer"));
    if (!pTransfer)
        CannotTransfer();
    if (auto *pEnabled = dynamic_cast<AttributeInstance<bool> *>(pTransfer->AttributeByID(QStringLiteral("enabled"))))
        pEnabled->SetValue(true, 0);
    // Every layer moves to the new layout, not only the active ones, under its own name.
    if (auto *pLayers = dynamic_cast<AttributeEnumeration *>(pTransfer->AttributeByID(QStringLiteral("transfersourcelayers"))))
        for (unsigned i = 0; i < pLayers->ItemCount(); ++i)
            if (pLayers->Item(i) == QCoreApplication::translate("MultiLayersTransfer", "All Layers"))
                pLayers->SetValue(int(i), Attribute::tfSilent);
    pTransfer->SetAttributeValue(QStringLiteral("islayoutsizefromui"), QStringLiteral("false"));
    pTransfer->SetAttributeValue(QStringLiteral("layoutsizefrominside"), QString::number(iTileSize));
    pExtraction->SetLocatorType(ClassDesc::ByName(QStringLiteral("SubdivisionLocator")));

    TransferFolder();
    RemoveTransferFiles(QStringLiteral("MLT"));
    const bool bRan = pExtraction->Execute(false);
    // The transfer does all its work in its preparation and takes no part in the texel pass,
    // so the run itself reports nothing done: its own outcome tells.
    if (auto *pMultiLayers = dynamic_cast<MultiLayersTransfer *>(pTransfer))
    {
        if (!pMultiLayers->Succeeded())
            CannotTransfer();
    }
    else if (!bRan)
        CannotTransfer();
}

} // namespace kalvex
