#pragma once
// What the self-test's tests share: the SDK's counting memory handlers, the recording services
// with the log captured, preferences whose folders are the test's own with the export settings
// registered, the paint and material classes the cases look up, and a current folder of the
// test's own for the texture files a case writes beside it.
#include "../Exporters/ChannelExportFixture.h"
#include "../pqxfilesdk/CountingMemory.h"

#include "PqxBridge/Exporters/PqxExportPreferences.h"

#include "StandardMaterial/KVStandardMaterial.h"

#include "Preferences.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace kalvex::test {

class PqxSelfTestFixture : public pqxsdk_2012_0::test::CountingMemory
{
protected:
    PqxSelfTestFixture()
    {
        KeepChannelExportClasses();
        [[maybe_unused]] const ClassDesc *volatile pStandard = KVStandardMaterial::StaticClass();
        MakeSelfTestPreferences();
        m_sFolderBefore = QDir::currentPath();
        QDir::setCurrent(m_cWork.path());
    }
    ~PqxSelfTestFixture() override { QDir::setCurrent(m_sFolderBefore); }

    void MakeSelfTestPreferences()
    {
        m_pPreferences.reset();
        m_pPreferences = std::make_unique<Preferences>();
        m_pPreferences->datapath.SetValue(m_cData.path(), Attribute::tfSilent);
        m_pPreferences->temppath.SetValue(m_cTemp.path(), Attribute::tfSilent);
        PqxExportPreferences::Register();
        m_cLog.Clear();
    }

    /// The SDK blocks handed out and not given back yet.
    static long LiveSdkBlocks() { return pqxsdk_2012_0::test::Counts().mLive; }
    /// The SDK allocations made so far.
    static size_t SdkAllocations() { return pqxsdk_2012_0::test::Counts().mAllocs; }

    ServiceFixture m_cServices;
    LogCapture m_cLog;
    QTemporaryDir m_cData;
    QTemporaryDir m_cTemp;
    QTemporaryDir m_cWork;
    QString m_sFolderBefore;
    std::unique_ptr<Preferences> m_pPreferences;
};

} // namespace kalvex::test
