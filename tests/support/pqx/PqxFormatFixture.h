#pragma once
// The fixture of the outside formats' tests: an SDK manager on counting memory handlers, a
// scene, and the manager's user notification, whose details the tests read back by entry.
// libxml2 sets up its own global tables before the first fixture, so that blocks it keeps for
// the whole process are not counted against a test.
#include "plugins/PqxBridge/pqxfilesdk/ManagedObjects.h"
#include "support/pqx/PqxDaeText.h"

#include "core/documents/KPqxScene.h"
#include "system/KPqxUserNotification.h"

#include <libxml/parser.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class PqxFormatFixture : public ManagedObjects
{
protected:
    PqxFormatFixture()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mNotification(mManager->CreateUserNotification("", "formats"))
    {
    }

    /// The details listed under the notification's entry, in order.
    std::vector<std::string> DetailsOf(int pEntryId) const
    {
        std::vector<std::string> lDetails;
        for (int i = 0; mNotification && i < mNotification->GetDetailCount(pEntryId); ++i)
            lDetails.emplace_back(mNotification->GetDetail(pEntryId, i));
        return lDetails;
    }

    /// Blocks handed out by the SDK's memory entries since the fixture was set up and not yet
    /// given back.
    long BlocksSinceSetUp() const { return Counts().mLive - mLiveAtSetUp; }

    KPqxScene *mScene;
    KPqxUserNotification *mNotification;

private:
    static inline const bool s_bXmlReady = (xmlInitParser(), true);
    long mLiveAtSetUp = Counts().mLive;
};

} // namespace pqxsdk_2012_0::test
