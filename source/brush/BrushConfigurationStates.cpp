// The registry of brush configurations, each brush's active configuration and the settings
// stored per configuration, which make every tool keep its own settings.
#include "BrushConfiguration.h"
#include "BrushOperation.h"

#include "ClassDesc.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "Stream.h"

#include <memory>

namespace kalvex {

namespace {

/// The fewest bytes one stored state takes: the configuration's identifier and the lengths
/// of its four texts and its class name.
constexpr uint64_t s_iLeastStateBytes = 4 + 5 * 4;

/// The registered configuration with the name and a class of the same name; null if none.
BrushConfiguration *RegisteredMatch(const QString &sName, const ClassDesc &cClass)
{
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
    {
        BrushConfiguration *pConfiguration = BrushOperation::Configuration(i);
        const ClassDesc *pClass = pConfiguration->OperationClass();
        if (pConfiguration->Name() == sName && pClass && pClass->Name() == cClass.Name())
            return pConfiguration;
    }
    return nullptr;
}

void WriteStates(Stream &cStream)
{
    // The count is that of the records written, so that it always matches them.
    std::vector<BrushConfiguration *> aStored;
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
        if (BrushOperation::s_aConfigurationStates.contains(BrushOperation::Configuration(i)))
            aStored.push_back(BrushOperation::Configuration(i));
    int32_t iCount = int32_t(aStored.size());
    cStream.Write(&iCount, sizeof(iCount));
    for (BrushConfiguration *pConfiguration : aStored)
    {
        pConfiguration->Serialize(cStream);
        BrushOperation::s_aConfigurationStates.value(pConfiguration)->Serialize(cStream);
    }
}

/// Logs that the stored brush class is unknown and marks the stream as not fully read.
void SkipRemainingStates(Stream &cStream, const QString &sClassName)
{
    Kernel()->Log(QStringLiteral("Brush states: class \"%1\" is not registered, remaining states skipped\n")
                      .arg(sClassName));
    cStream.SetError(true);
}

void ReadStates(Stream &cStream)
{
    int32_t iCount = 0;
    cStream.Read(&iCount, sizeof(iCount));
    if (iCount < 0)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iCount) * s_iLeastStateBytes);
    for (int32_t i = 0; i < iCount; ++i)
    {
        auto pRead = std::make_unique<BrushConfiguration>();
        pRead->Serialize(cStream);
        // A stored brush has no length by which to skip it: a class that is not registered
        // (or is no brush) ends the reading, and the states read before stay. Only brush
        // classes are made: the file names the class, and any other (a widget, say) must not
        // be built from a file's say-so.
        const ClassDesc *pClass = pRead->OperationClass();
        const bool bBrushClass = pClass && pClass->IsDerivedFrom(BrushOperation::StaticClass());
        std::unique_ptr<Node> pNode(bBrushClass ? pClass->CreateInstances(1) : nullptr);
        auto *pBrush = dynamic_cast<BrushOperation *>(pNode.get());
        if (!pBrush)
        {
            SkipRemainingStates(cStream, pClass ? pClass->Name() : pRead->UnknownClassName());
            return;
        }
        pNode.release();
        QSharedPointer<BrushOperation> pState(pBrush);
        pBrush->Serialize(cStream);

        BrushConfiguration *pConfiguration = RegisteredMatch(pRead->Name(), *pClass);
        if (!pConfiguration)
        {
            // Kept registered, so that a tool whose plug-in no longer offers it survives.
            pConfiguration = pRead.release();
            BrushOperation::AddConfiguration(pConfiguration);
        }
        BrushOperation::s_aConfigurationStates.insert(pConfiguration, pState);
    }
}

} // namespace

void BrushOperation::AddConfiguration(BrushConfiguration *pConfiguration)
{
    s_aConfigurations.Add(pConfiguration);
}

unsigned BrushOperation::ConfigurationCount()
{
    return s_aConfigurations.ItemCount();
}

BrushConfiguration *BrushOperation::Configuration(unsigned iIndex)
{
    return s_aConfigurations[iIndex];
}

void BrushOperation::SerializeConfigurationStates(Stream &cStream)
{
    if (cStream.IsStoring())
        WriteStates(cStream);
    else
        ReadStates(cStream);
}

void BrushOperation::SetActiveConfiguration(const QString &sName)
{
    for (unsigned i = 0; i < ConfigurationCount(); ++i)
        if (Configuration(i)->Name() == sName)
            SetActiveConfiguration(Configuration(i));
}

void BrushOperation::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    if (pConfiguration)
        InsightModule::Instance().ReportAction(QStringLiteral("Switch to %1 brush").arg(pConfiguration->StringID()));
    if (m_pActiveConfiguration)
        StoreConfiguration(m_pActiveConfiguration);
    RestoreConfiguration(pConfiguration);
    m_pActiveConfiguration = pConfiguration;
    Kernel()->HUDMessageHide();
}

bool BrushOperation::IsConfigurationInited(BrushConfiguration *pConfiguration) const
{
    return s_aConfigurationStates.contains(pConfiguration);
}

void BrushOperation::StoreConfiguration(BrushConfiguration *pConfiguration)
{
    auto it = s_aConfigurationStates.find(pConfiguration);
    if (it == s_aConfigurationStates.end())
    {
        std::unique_ptr<Node> pNode(RuntimeClass()->CreateInstances(1));
        auto *pBrush = dynamic_cast<BrushOperation *>(pNode.get());
        if (!pBrush)
            return;
        pNode.release();
        it = s_aConfigurationStates.insert(pConfiguration, QSharedPointer<BrushOperation>(pBrush));
    }
    BrushOperation &cStored = *it.value();
    cStored = *this;
}

void BrushOperation::RestoreConfiguration(BrushConfiguration *pConfiguration)
{
    const QSharedPointer<BrushOperation> pStored = s_aConfigurationStates.value(pConfiguration);
    if (pStored)
        *this = *pStored;
}

} // namespace kalvex
