#include "objectmodel/MeshRendererChoice.h"

#include "Error.h"
#include "LogFile.h"
#include "MeshRenderer.h"
#include "ScreenSpacePicker.h"

namespace kalvex::detail {

namespace {

// Constant-initialised: read before and after the main window exists.
constinit const ClassDesc *s_pMeshRendererClass = nullptr;
constinit const ClassDesc *s_pScreenSpacePickerClass = nullptr;

/// The last descendant of the base met on the walk from the registry head (the earliest
/// registered), logging each with the line.
const ClassDesc *LastDescendant(const ClassDesc *pBase, const QString &sLine)
{
    const ClassDesc *pChosen = nullptr;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != pBase && pClass->IsDerivedFrom(pBase))
        {
            utils::LogFile::Log(sLine.arg(pClass->Name()));
            pChosen = pClass;
        }
    return pChosen;
}

} // namespace

const ClassDesc *ChooseMeshRendererClass()
{
    s_pMeshRendererClass = LastDescendant(MeshRenderer::StaticClass(), QStringLiteral("Possible mesh renderer: %1\n"));
    if (!s_pMeshRendererClass)
        throw new Error(QStringLiteral("Renderer plugin not found, exiting"), Error::ecGeneral,
                        "kalvex::detail::ChooseMeshRendererClass", __FILE__, __LINE__);
    return s_pMeshRendererClass;
}

const ClassDesc *ChooseScreenSpacePickerClass()
{
    s_pScreenSpacePickerClass =
        LastDescendant(ScreenSpacePicker::StaticClass(), QStringLiteral("Possible screen space picker: %1\n"));
    return s_pScreenSpacePickerClass;
}

const ClassDesc *MeshRendererClass()
{
    return s_pMeshRendererClass;
}

const ClassDesc *ScreenSpacePickerClass()
{
    return s_pScreenSpacePickerClass;
}

void SetMeshRendererClass(const ClassDesc *pClass)
{
    s_pMeshRendererClass = pClass;
}

void SetScreenSpacePickerClass(const ClassDesc *pClass)
{
    s_pScreenSpacePickerClass = pClass;
}

} // namespace kalvex::detail
