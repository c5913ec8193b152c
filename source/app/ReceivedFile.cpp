#include "app/ReceivedFile.h"

#include "Attribute.h"
#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Error.h"
#include "EventGate.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XScene.h"

#include <QtWidgets/QDialog>

#include <memory>

namespace kalvex::detail {

namespace {

// Merges the file; the merged geometry, or null (a failure has been reported).
Geometry *MergeFile(const QString &sFile)
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return nullptr;
    try
    {
        return pScene->Import(Scene::LoadData::ByMerge(true), sFile);
    }
    catch (Error *pError)
    {
        pError->Report();
        return nullptr;
    }
}

// Lets the detail-transfer node's window move the detail of the merged geometry onto the
// object; nothing when the transfer class or one of its attributes is missing.
void TransferDetail(Geometry &cObject, Geometry &cMerged)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("TopologyImporter"));
    if (!pClass)
        return;
    std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
    if (!pNode)
        return;
    Attribute *pSource = pNode->AttributeByID(QStringLiteral("Source"));
    Attribute *pTarget = pNode->AttributeByID(QStringLiteral("Target"));
    auto *pLevel = dynamic_cast<AttributeInstance<int> *>(pNode->AttributeByID(QStringLiteral("Source Level")));
    auto *pTransfer = dynamic_cast<EventGate *>(pNode->AttributeByID(QStringLiteral("Transfer Details")));
    if (!pSource || !pTarget || !pLevel || !pTransfer)
        return;
    pSource->SetPointerValue(&cObject, true);
    pTarget->SetPointerValue(&cMerged, true);
    const SubdivisionLevel *pActiveLevel = cObject.ActiveLevel();
    pLevel->SetValue(pActiveLevel ? int(pActiveLevel->Index()) : 0, 0);
    std::unique_ptr<QWidget> pWindow(pNode->CreatePropertiesWindow(Kernel()->MainWindow()));
    if (auto *pDialog = qobject_cast<QDialog *>(pWindow.get()))
    {
        // The window may close itself on accepting; it must not delete itself under the
        // caller, who deletes it.
        pDialog->setAttribute(Qt::WA_DeleteOnClose, false);
        GUI::RunModalDialog(*pDialog);
    }
}

} // namespace

void UseReceivedFile(PortChoice eChoice, const QString &sFile, Geometry *pObject)
{
    switch (eChoice)
    {
    case PortChoice::OpenAsNewScene:
        // The received file is a copy from elsewhere: the new scene is taken as no file, so
        // saving asks for a name. A failed load leaves the current scene as it was.
        if (InterfaceServices::Current().OpenFile(sFile, false))
            if (XScene *pScene = XScene::Current())
                pScene->SetFileName(QString());
        break;
    case PortChoice::ImportIntoScene:
        InterfaceServices::Current().OpenFile(sFile, true);
        break;
    case PortChoice::UpdateObject:
        if (!pObject)
            break;
        if (Geometry *pMerged = MergeFile(sFile))
            TransferDetail(*pObject, *pMerged);
        break;
    case PortChoice::Cancel:
        break;
    }
}

} // namespace kalvex::detail
