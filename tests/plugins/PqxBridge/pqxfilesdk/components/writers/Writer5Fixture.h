#pragma once
// The version-5 writer's body written into a memory file and read back, for the tests of
// what its model blocks hold.
#include "WriterFixture.h"

#include "writers/KPqxWriterPqx5.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class Writer5Fixture : public WriterFixture
{
protected:
    /// The scene's body written into a memory file of the encoding, marked before version 6
    /// as own files and pose scenes are, read back; the writer's error text in `mBodyError`.
    PqxFileTree WriteBody5(KPqxScene *pScene, bool pBinary = true, bool pExpectSuccess = true)
    {
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        KPqxFile lFile(pBinary);
        EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, lWriter.get(), pBinary, false));
        lFile.SetBeforeVersion6(true);
        const bool lWritten = lWriter->WriteBody(pScene, &lFile, 0);
        if (pExpectSuccess) {
            EXPECT_TRUE(lWritten) << lWriter->GetLastErrorString();
        }
        mBodyError = lWriter->GetLastErrorID() == -1 ? "" : lWriter->GetLastErrorString();
        lWriter->GetWarnings(mBodyWarnings);
        void *lBytes = nullptr;
        size_t lSize = 0;
        EXPECT_TRUE(lFile.ProjectClose(&lBytes, &lSize));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadMemory(lBytes, lSize)) << lTree.GetError();
        mBodyBytes = lBytes ? std::string(static_cast<const char *>(lBytes), lSize) : std::string();
        mBodyText = pBinary ? std::string() : mBodyBytes;
        KPqxMemFree(lBytes);
        return lTree;
    }
    /// Whether the texts stand in the text file in this order, each after the one before.
    bool InTextOrder(const std::vector<std::string> &pTexts) const
    {
        size_t lAt = 0;
        for (const std::string &lText : pTexts) {
            lAt = mBodyText.find(lText, lAt);
            if (lAt == std::string::npos)
                return false;
            lAt += lText.size();
        }
        return true;
    }
    void SetPqxOption(const char *pName, bool pValue)
    {
        mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + pName).c_str(), pValue);
    }
    static const PqxFileNode *ModelOf(const PqxFileTree &pTree, const std::string &pName)
    {
        for (const PqxFileNode *lModel : pTree.Root().Children("Model"))
            if (!lModel->mValues.empty() && lModel->mValues[0].AsText() == "Model::" + pName)
                return lModel;
        return nullptr;
    }
    static std::vector<std::string> TextsOf(const PqxFileNode *pField)
    {
        std::vector<std::string> lTexts;
        if (pField)
            for (const PqxFileValue &lValue : pField->mValues)
                lTexts.push_back(lValue.AsText());
        return lTexts;
    }
    /// Every value of the field as a number, array elements included.
    static std::vector<double> NumbersOf(const PqxFileNode *pField)
    {
        std::vector<double> lNumbers;
        if (pField)
            for (const PqxFileValue &lValue : pField->mValues) {
                if (lValue.IsArray())
                    lNumbers.insert(lNumbers.end(), lValue.mArray.begin(), lValue.mArray.end());
                else
                    lNumbers.push_back(lValue.AsReal());
            }
        return lNumbers;
    }

    std::string mBodyError;
    /// The text of the last body written into a text file, and the bytes of the last body.
    std::string mBodyText;
    std::string mBodyBytes;
    KString mBodyWarnings;
};

} // namespace pqxsdk_2012_0::test
