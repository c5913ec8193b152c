#include "CustomSelector.h"

#include "Maskdab.h"

#include "Kernel.h"
#include "Mesh.h"

namespace kalvex {

CustomSelector::CustomSelector() = default;

CustomSelector::~CustomSelector() = default;

void CustomSelector::Select(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces, bool bKeep)
{
    Maskdab cBrush;
    if (const unsigned iSkipped = cBrush.PrepareListedFaces(pMesh, bSelect, aFaces))
        Kernel()->Log(QStringLiteral("Mesh selection: %1 face numbers beyond the mesh's %2 faces were left out\n")
                          .arg(iSkipped)
                          .arg(pMesh ? pMesh->FaceCount() : 0u));
    // The new brush is in the reverted state: its execution applies the listed faces.
    Kernel()->DoOperation(&cBrush, bKeep);
    Kernel()->Redraw();
    Kernel()->m_eSelectionChanged.Trigger();
}

} // namespace kalvex
