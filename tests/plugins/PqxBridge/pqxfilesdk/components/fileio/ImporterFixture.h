/*
 * Construction points the ScriptedFormats statics at this fixture's two scripts and registers the
 * formats; a test then adjusts a script, calls InitNative and drives the importer or exporter. The
 * statics hold one pointer each, so two fixtures alive at once would overwrite each other's
 * scripts.
 */
#pragma once
// A manager with the scripted formats registered, a settings tree, an importer, an exporter and
// an empty scene; the scripts are the fixture's own.
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIO.h"

#include "../../ManagedObjects.h"
#include "ScriptedFormats.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>

namespace pqxsdk_2012_0::test {

class ImporterFixture : public ManagedObjects
{
protected:
    ImporterFixture()
        : mRegistry(*mManager->GetIOPluginRegistry()),
          mSettings(KPqxIOSettings::Create(mManager, "IOSRoot")),
          mImporter(KPqxImporter::Create(mManager, "importer")),
          mExporter(KPqxExporter::Create(mManager, "exporter")),
          mScene(KPqxScene::Create(mManager, "scene"))
    {
        ScriptedFormats::sReader = &mReaderScript;
        ScriptedFormats::sWriter = &mWriterScript;
        ScriptedFormats::Register(mRegistry, mNativeId, mOtherId, mWriterId);
    }
    ~ImporterFixture() override
    {
        // A test that destroys the importer, exporter or scene itself must null the member, or it
        // is destroyed twice here.
        if (mImporter)
            mImporter->Destroy();
        if (mExporter)
            mExporter->Destroy();
        if (mScene)
            mScene->Destroy();
        // Unlike the three above, the settings are not checked for null, so tests must leave them
        // in place.
        mSettings->Destroy();
        // The scripts are members and die after this body; left set, these pointers would dangle.
        ScriptedFormats::sReader = nullptr;
        ScriptedFormats::sWriter = nullptr;
    }

    bool InitNative(const char *pName = "file.spqx") { return mImporter->Initialize(pName, mNativeId, mSettings); }

    KPqxIOPluginRegistry &mRegistry;
    ReaderScript mReaderScript;
    WriterScript mWriterScript;
    int mNativeId = -1, mOtherId = -1, mWriterId = -1;
    KPqxIOSettings *mSettings;
    KPqxImporter *mImporter;
    KPqxExporter *mExporter;
    KPqxScene *mScene;
    StreamFolder mFolder;
};

} // namespace pqxsdk_2012_0::test
