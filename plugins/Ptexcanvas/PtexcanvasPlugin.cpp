// What the per-face painting plug-in registers when it loads: its record, classes and
// preferences, and its initialisation function.
#include "CreateUVsCommand.h"
#include "PrepareResolutionDialog.h"
#include "Ptexcanvas.h"
#include "PtexcanvasText.h"
#include "PtexcanvasPreferences.h"
#include "UVGenerator.h"
#include "UVGeneratorNode.h"
#include "UVLatticer.h"

#include "AttributeEnumeration.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Preferences.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

// Static objects of one file are constructed from top to bottom. UVGeneratorNode's description
// therefore exists before UVGenerator's, which takes UVGeneratorNode::StaticClass() as its base;
// keep that order.
ClassDesc Ptexcanvas::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Ptexcanvas"),
                                 QStringLiteral("Ptexcanvas"), &Ptexcanvas::CreateInstances, 0, 0);
ClassDesc PrepareResolutionDialog::s_cMyClass(Node::StaticClass(), Node::StaticClass(),
                                              QStringLiteral("PrepareResolutionDialog"),
                                              QStringLiteral("PrepareResolutionDialog"),
                                              &PrepareResolutionDialog::CreateInstances, 0, 0);
ClassDesc UVGeneratorNode::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("UVGeneratorNode"),
                                      QStringLiteral("UVGeneratorNode"), &UVGeneratorNode::CreateInstances, 0, 0);
ClassDesc UVGenerator::s_cMyClass(UVGeneratorNode::StaticClass(), UVGeneratorNode::StaticClass(), QStringLiteral("UVGenerator"),
                                  QStringLiteral("UVGenerator"), &UVGenerator::CreateInstances, 0, 2);
ClassDesc UVLatticer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("UVLatticer"),
                                 QStringLiteral("UVLatticer"), &UVLatticer::CreateInstances, 0, 0);

namespace {


/// The bias items, its tool tip and value 1; the preferences meant for testing hidden
/// outside test mode.
void SetUpPreferences()
{
    // Registration comes first so that the lookups by ID below find their attributes. It does
    // nothing if the preferences are already there.
    ptexcanvas::RegisterPreferences();
    Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    // Hidden in test mode too, unlike the three at the end: the check box of the help dialog is
    // what sets it.
    if (Attribute *pHelp = pPreferences->AttributeByID(QStringLiteral("Do not show PTEX Help")))
        pHelp->SetVisible(false);
    if (auto *pBias = dynamic_cast<AttributeEnumeration *>(pPreferences->AttributeByID(QStringLiteral("Create UVs bias"))))
    {
        // The registered enumeration is emptied first, so a second run does not append the four
        // items again. Their order matters: CreateUVsBias() returns the position, 0 for "uniform"
        // up to 3 for "based on mesh face size".
        pBias->Clear();
        for (const char *pItem : {"uniform", "mostly uniform", "somewhat uniform", "based on mesh face size"})
            pBias->AddItem(ptexcanvas::Tr(pItem));
        pBias->SetToolTip(
            ptexcanvas::Tr("When you use Mesh>Create UVs..., Kalvex calculates UV face sizes based on the face sizes in the mesh. "
               "This can result in adjacent faces of similar size having different UV resolutions. Select a value "
               "closer to 'uniform' to bias Kalvex towards keeping the UV scale similar even when the mesh faces "
               "vary in size."));
        // Set only after the items exist; value 1 is "mostly uniform". It replaces the 0 given at
        // registration, which stays in force where this function has not run.
        pBias->SetValue(1, 0);
    }
    if (Kernel()->IsTestModeOn())
        return;
    // These keys repeat the strings of PtexcanvasPreferences.cpp. A key that no longer matches is
    // passed over silently by the null check, and its preference would stay visible.
    for (const char *pKey : {"Max UV grid dimension", "Use BSP Tree For PTEX UVs", "PTEX Tile size"})
        if (Attribute *pAttribute = pPreferences->AttributeByID(QString::fromLatin1(pKey)))
            pAttribute->SetVisible(false);
}

void InitializePlugin()
{
    ptexcanvas::InitializePtexcanvas();
}

// The plug-in's record hands over the address of InitializePlugin(), so the controller and the
// menu items come into being when that function is called, not when this object is constructed.
// The fifth argument is the date and time at which this file was compiled.
const Plugin s_cPtexcanvasPlugin(QStringLiteral("Ptexcanvas"), QStringLiteral("PTEX Setup..."), QStringLiteral("Orvantis"),
                                 QString(), QStringLiteral(__DATE__ " " __TIME__), &InitializePlugin);

/// The preferences exist once the plug-in loader runs; a program that links the plug-in
/// directly gets them registered on first use instead.
const bool s_bPtexcanvasPreferences = (ptexcanvas::RegisterPreferences(), true);

} // namespace

namespace ptexcanvas {

// Only the controller is guarded against a second creation; the menu calls and SetUpPreferences()
// run on each call.
void InitializePtexcanvas()
{
    if (!Ptexcanvas::Instance())
    {
        // SetInstance() publishes the controller after it has its name. The menu commands and the
        // dialogs reach it through Ptexcanvas::Instance() and check that for null.
        auto *pController = dynamic_cast<Ptexcanvas *>(Ptexcanvas::CreateInstances(1));
        pController->SetName(QStringLiteral("Ptexcanvas"));
        Ptexcanvas::SetInstance(pController);
    }
    Kernel()->AddCallbackMenuItem(Kernel::menuMesh, QString(), ptexcanvas::Tr("Create UVs..."), &CreateUVsCommand,
                                  QStringLiteral("Create UVs..."), -1, -1, false);
    Kernel()->AddCallbackMenuItem(Kernel::menuMesh, QString(), ptexcanvas::Tr("PTEX Setup..."), &PtexSetupCommand,
                                  QStringLiteral("PTEX Setup"), 9, -1, true);
    SetUpPreferences();
}

} // namespace ptexcanvas

} // namespace kalvex
