/*
 * Runs three mask operations on the active paint layer, reached either from a menu item or from a
 * command arriving in "cmd". Both routes end in Go with bVerbose false, which picks the operation
 * by its full name. The menu callbacks are plain functions without an object, so they find the
 * tester through the static current pointer that the constructor sets and the destructor clears.
 * The operations themselves work on whatever layer the scene reports as active at that moment.
 */
#include "StratasheetTester.h"

#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Scene.h"
#include "TexturePool.h"

namespace kalvex {

StratasheetTester *StratasheetTester::s_pCurrent = nullptr;
// Shared by all testers and never reset here, so mask names go on counting when a tester is made
// anew.
int StratasheetTester::s_iMaskCounter = 0;

namespace {

QString FullName(const char *pTest)
{
    return QLatin1String(StratasheetTester::s_pSection) + QLatin1String(pTest);
}

/// The menu command of one test: recorded, run on the current tester, then logged.
void RunFromMenu(const char *pTest)
{
    const QString sName = FullName(pTest);
    // The text recorded is "PluginTest Strata SheetCreateMask", for example. Cutting off its first
    // word leaves exactly what FullName builds, which is why OnNodeEvent can hand the rest to Go
    // unchanged. Change the two formats together.
    Kernel()->RecordCommand(QStringLiteral("PluginTest %1%2").arg(QLatin1String(StratasheetTester::s_pSection),
                                                                  QLatin1String(pTest)));
    if (StratasheetTester *pTester = StratasheetTester::Current())
        pTester->Go(false, sName);
    const QString sDone = QStringLiteral("Completed Test: %1").arg(sName);
    Kernel()->Log(sDone + QLatin1Char('\n'));
    Kernel()->SetStatus(Kernel::stNormal, sDone);
}

void CreateMaskFromMenu()
{
    RunFromMenu("CreateMask");
}

void SelectMaskFromMenu()
{
    RunFromMenu("SelectMask");
}

void DeleteMaskFromMenu()
{
    RunFromMenu("DeleteMask");
}

Layer *ActivePaintLayer()
{
    Scene *pScene = Kernel()->Scene();
    return pScene ? pScene->ActivePaintLayer() : nullptr;
}

} // namespace

StratasheetTester::StratasheetTester()
{
    // Connecting pushes the kernel's last command into "cmd"; that one is not run again.
    m_bConnecting = true;
    m_sCommand.Connect(Kernel()->m_sNextCommand);
    m_bConnecting = false;
    Go(true, QString());
    // The tester made last becomes the current one.
    s_pCurrent = this;
}

StratasheetTester::~StratasheetTester()
{
    // An older tester that dies must not clear the pointer to a newer one.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void StratasheetTester::Go(bool bVerbose, const QString &sName)
{
    if (bVerbose)
    {
        const QString sMenu = QStringLiteral("UnitTest"), sSection = QLatin1String(s_pSection);
        const int iNoPosition = -1;
        Kernel()->AddCallbackMenuItem(sMenu, sSection, QStringLiteral("DeleteMask"), &DeleteMaskFromMenu, QString(),
                                      iNoPosition, iNoPosition, false);
        Kernel()->AddCallbackMenuItem(sMenu, sSection, QStringLiteral("SelectMask"), &SelectMaskFromMenu, QString(),
                                      iNoPosition, iNoPosition, false);
        Kernel()->AddCallbackMenuItem(sMenu, sSection, QStringLiteral("CreateMask"), &CreateMaskFromMenu, QString(),
                                      iNoPosition, iNoPosition, false);
        return;
    }
    // The comparison is exact, and a name that matches none of the three does nothing.
    if (sName == FullName("CreateMask"))
        CreateMask();
    else if (sName == FullName("SelectMask"))
        SelectMask();
    else if (sName == FullName("DeleteMask"))
        DeleteMask();
}

void StratasheetTester::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // The attribute is compared by address, so changes of other attributes are ignored even if
    // they hold similar text.
    if (&cAttribute != &m_sCommand || eType != etValueChanged || m_bConnecting)
        return;
    const QString &sCommand = m_sCommand.Value();
    // Everything after the first word names the test: the section name holds a blank.
    if (sCommand.section(QLatin1Char(' '), 0, 0) == QLatin1String("PluginTest"))
        Go(false, sCommand.section(QLatin1Char(' '), 1));
}

void StratasheetTester::CreateMask()
{
    Layer *pActive = ActivePaintLayer();
    LayerContainer *pContainer = pActive ? pActive->Container() : nullptr;
    if (!pContainer)
        return;
    // In a TextureChannel the new layer starts as a top-level layer at the top of the stack;
    // ReparentLayer below turns it into a mask.
    Layer *pNew = pContainer->CreateLayer();
    if (auto *pMask = dynamic_cast<TexturePool *>(pNew))
    {
        pNew->SetTransparency(1.0f);
        pNew->SetVisible(true);
        // A mask's new sibling goes under the same layer, never under the mask.
        auto *pParentLayer = dynamic_cast<Layer *>(pActive->Parent());
        // TextureChannel refuses a parent that itself has a parent, so with a mask active the
        // mask's own layer has to be passed.
        pContainer->ReparentLayer(pNew, pParentLayer ? pParentLayer : pActive);
        pMask->SetFileName(QStringLiteral("<1024,black,transparent,8,png>"));
        pNew->SetName(QStringLiteral("mask %1").arg(s_iMaskCounter++));
        pMask->SetDirty(true);
        // Usage 1 is what TextureChannel::ReparentLayer gives a mask; top-level layers have 0.
        pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
    }
    // Activation comes after the reparenting because TextureChannel::MakeActive reads the parent
    // to find the top-level layer that holds the mask.
    pContainer->SetActiveLayer(pNew);
    Kernel()->RefreshUI();
}

void StratasheetTester::SelectMask()
{
    if (Layer *pActive = ActivePaintLayer(); pActive && pActive->Container())
    {
        // Without a child layer pFirst is null, the cast below fails and the active layer stays as
        // it is.
        auto *pFirst = dynamic_cast<Layer *>(pActive->ChildByClass(Layer::StaticClass(), 0u));
        if (dynamic_cast<TexturePool *>(pFirst))
            pActive->Container()->SetActiveLayer(pFirst);
    }
    Kernel()->RefreshUI();
}

void StratasheetTester::DeleteMask()
{
    Layer *pActive = ActivePaintLayer();
    LayerContainer *pContainer = pActive ? pActive->Container() : nullptr;
    // The base layer is excluded because TextureChannel::UnlinkLayer refuses it; deleting it
    // anyway would leave a dangling pointer in the stack.
    if (pContainer && dynamic_cast<TexturePool *>(pActive) && pContainer->BaseLayer() != pActive)
    {
        // Unlinking has to come before the delete: it takes the layer out of the stack or off its
        // parent and moves the activation to the base layer, so the channel no longer points to
        // it.
        pContainer->UnlinkLayer(pActive);
        delete pActive;
    }
    Kernel()->Redraw();
    Kernel()->RefreshUI();
}

} // namespace kalvex
