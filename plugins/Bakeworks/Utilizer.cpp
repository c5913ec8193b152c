/*
 * Supplies the neutral base of the storing side of an extraction: storing and phase events do
 * nothing, and no layout or file type is offered. What it does itself is copy and serialize its
 * settings, complete the output path and build a plain settings panel.
 */
#include "Utilizer.h"

#include "AttributeWidget.h"
#include "Component.h"
#include "Kernel.h"
#include "Stream.h"

#include <QtCore/QDir>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace kalvex {

Utilizer::Utilizer() = default;

Utilizer::Utilizer(const Utilizer &cOther)
    : Utilizer()
{
    *this = cOther;
}

Utilizer &Utilizer::operator=(const Utilizer &cOther)
{
    if (this != &cOther)
    {
        // Only the pointer is copied, so both utilizers then refer to the same component.
        m_pComponent = cOther.m_pComponent;
        m_sFileMask.SetValue(cOther.m_sFileMask.Value(), Attribute::tfSilent);
        m_sSelectedFilter.SetValue(cOther.m_sSelectedFilter.Value(), Attribute::tfSilent);
        m_bActive = cOther.m_bActive;
    }
    return *this;
}

Utilizer::~Utilizer() = default;

void Utilizer::Serialize(Stream &cStream)
{
    // The same sequence serves reading and writing; changing it would make stored data unreadable.
    cStream == m_sFileMask;
    cStream == m_sSelectedFilter;
    cStream == m_pComponent;
    Node::Serialize(cStream);
}

void Utilizer::OnPhaseEvent(PhaseEventType)
{
}

void Utilizer::Initialize(Layout *, Component *)
{
    // An empty mask must leave here, because QDir turns an empty path into "." and the data folder
    // itself would become the mask.
    if (m_sFileMask.Value().isEmpty())
        return;
    const QString sMask = QDir(m_sFileMask.Value()).path();
    if (!QDir::isRelativePath(sMask) || sMask.startsWith(QLatin1String("%b")))
        return;
    // With a data folder "/data", "out/a.png" becomes "/data/out/a.png", while "/tmp/a.png" and
    // "%b/a.png" stay as they are.
    m_sFileMask.SetValue(Kernel()->DataDirectory() + QLatin1Char('/') + sMask, Attribute::tfSilent);
}

void Utilizer::StoreData(const Data &, const TargetLocation &, bool)
{
}

QWidget *Utilizer::UserInterface()
{
    auto *pPanel = new QWidget();
    auto *pLayout = new QVBoxLayout(pPanel);
    for (Attribute *pAttribute = FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
    {
        if (!pAttribute->Visible() || pAttribute == &ThisAttribute() || pAttribute == &m_sFileMask ||
            pAttribute == &m_sSelectedFilter)
            continue;
        if (QWidget *pEditor = pAttribute->CreateEditorWidget(nullptr, 50))
            pLayout->addWidget(pEditor);
    }
    return pPanel;
}

Layout *Utilizer::CreateLayout()
{
    return nullptr;
}

QStringList Utilizer::SupportedExtensions(Component *) const
{
    return {};
}

} // namespace kalvex
