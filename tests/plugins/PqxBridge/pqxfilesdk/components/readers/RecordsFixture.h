#pragma once
// Records "Rec" of an "Objects" block, each read by a step of a reader into a fresh object with
// the record's block entered, in both encodings: for the readers' record steps that the
// dispatch would call.
#include "ObjectsFixture.h"

#include <functional>
#include <type_traits>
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

/// The file version each native reader reads in these tests.
template <typename Reader>
inline constexpr int cFileVersionOf = std::is_same_v<Reader, KPqxReaderNative7>   ? 7100
                                      : std::is_same_v<Reader, KPqxReaderNative6> ? 6100
                                                                                   : 5800;

/// The three native readers, for typed suites.
using NativeReaderTypes = ::testing::Types<KPqxReaderNative7, KPqxReaderNative6, KPqxReaderNative5>;

/// Records of the file version of the reader.
template <typename Reader>
class ReaderRecordsFixture : public RecordsFixture
{
protected:
    ReaderRecordsFixture()
        : RecordsFixture(cFileVersionOf<Reader>)
    {
    }
};

} // namespace pqxsdk_2012_0::test
