#pragma once
// Records "Rec" of an "Objects" block, each read by a step of a reader into a fresh object with
// the record's block entered, in both encodings: for the readers' record steps that the
// dispatch would call.
#include "ObjectsFixture.h"

#include <functional>
#include <vector>

namespace pqxsdk_2012_0::test {

class RecordsFixture : public ObjectsFixture
{
protected:
    explicit RecordsFixture(int pVersion)
        : ObjectsFixture(pVersion)
    {
    }

    PqxFixtureField &Rec() { return mObjects->Field("Rec"); }

    /// Each record read by the step in order; the check sees the objects the step made.
    template <typename Reader, typename Object>
    void ReadEach(const std::function<void(Reader &, Object &)> &pStep,
                  const std::function<void(Reader &, const std::vector<Object *> &)> &pCheck,
                  const std::function<void(Reader &)> &pSetup = nullptr)
    {
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<Reader>(lBinary);
            if (pSetup)
                pSetup(*lReader);
            KPqxFile &lFile = *FileOf(*lReader);
            ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
            std::vector<Object *> lObjects;
            while (lFile.FieldReadBegin("Rec")) {
                lObjects.push_back(Object::Create(mManager, "O"));
                EXPECT_TRUE(lFile.FieldReadBlockBegin());
                pStep(*lReader, *lObjects.back());
                lFile.FieldReadBlockEnd();
                lFile.FieldReadEnd();
            }
            pCheck(*lReader, lObjects);
        }
    }
};

} // namespace pqxsdk_2012_0::test
