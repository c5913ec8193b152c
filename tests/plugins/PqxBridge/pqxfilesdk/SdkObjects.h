#pragma once
// Small SDK objects for tests: each records what it is asked and told about its properties and
// connections, and refuses the kinds it is set to refuse. The fixture registers the built-in data
// types and ends everything afterwards.
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxObject.h"
#include "core/values/KPqxDataType.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxPooledName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class RecordingObject : public KPqxObject
{
public:
    RecordingObject(const char *pName, std::vector<std::string> *pLog)
        : KPqxObject(nullptr, pName)
        , mLog(pLog)
    {
    }

    /// A new object with a page of its own, of the class.
    static RecordingObject *Make(const char *pName, std::vector<std::string> *pLog, const KPqxClassId &pClass = {})
    {
        RecordingObject *lObject = KPqxNew<RecordingObject>(pName, pLog);
        lObject->Construct(nullptr);
        lObject->SetRuntimeClassId(pClass);
        return lObject;
    }

    bool PropertyNotify(int pKind, KPqxProperty &pProperty) override
    {
        Note("property " + std::to_string(pKind));
        return !mRefusedProperty.count(pKind) && KPqxObject::PropertyNotify(pKind, pProperty);
    }
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override
    {
        Note("connect " + std::to_string(pEvent.GetType()) + " " + std::to_string(pEvent.GetDirection()));
        return !mRefusedConnect.count(pEvent.GetType());
    }

    std::set<int> mRefusedProperty;
    std::set<int> mRefusedConnect;

private:
    void Note(const std::string &pWhat)
    {
        if (mLog)
            mLog->push_back(std::string(GetName()) + " " + pWhat);
    }
    std::vector<std::string> *mLog;
};

class SdkObjects : public ::testing::Test
{
protected:
    SdkObjects()
    {
        KPqxStringPoolCreate();
        KPqxDataType::RegisterBuiltIns();
    }
    ~SdkObjects() override
    {
        KPqxCriteriaCacheClear();
        KPqxDataType::DestroyAll();
        KPqxStringPoolDestroy();
    }
    std::vector<std::string> mLog;
};

} // namespace pqxsdk_2012_0::test
