#pragma once
// A version-5 file of the layout before version 6 built as fixture fields and read whole into a
// scene, the reader kept for its file.
#include "ObjectsFixture.h"

namespace pqxsdk_2012_0::test {

class LegacyFileFixture : public ObjectsFixture
{
protected:
    LegacyFileFixture()
        : ObjectsFixture(5800)
    {
    }

    KPqxScene *ReadLegacyFile()
    {
        KPqxScene *lScene = nullptr;
        mReader = ReadWhole<KPqxReaderNative5>(lScene);
        return lScene;
    }

    Owned<KPqxReaderNative5> mReader;
};

} // namespace pqxsdk_2012_0::test
