/*
 * Fields are written by small functions, opened again in the available encodings, and read back to
 * pin down what the field readers return. The reader keeps a current block, a current field
 * instance and a value cursor: a begin call selects the instance, each read moves the cursor, and
 * the end call makes the next instance current. Absent fields and values past the end of a record
 * give defaults without setting an error, while a block that cannot be read sets one. Some tests
 * patch the bytes of a binary file or use handwritten text to reach cases the writer does not
 * produce.
 */
#include "PqxFieldFixtures.h"

#include "fileio/KPqxFieldValues.h"

#include <cmath>
#include <limits>

namespace pqxsdk_2012_0::test {
namespace {

// The names are deliberately not written in alphabetical order, "Values" before "Other", so a
// sorted name table can be told from file order. "Model" supplies several instances of one name
// and "Values" several values in one instance.
void PqxWriteModels(KPqxFile &f)
{
    for (const char *lName : {"First", "Second", "Third"}) {
        f.FieldWriteBegin("Model");
        f.FieldWriteString(lName);
        f.FieldWriteEnd();
    }
    f.FieldWriteBegin("Values");
    f.FieldWriteInt(1);
    f.FieldWriteInt(2);
    f.FieldWriteInt(3);
    f.FieldWriteEnd();
    f.FieldWriteBegin("Other");
    f.FieldWriteInt(5);
    f.FieldWriteEnd();
}

TEST(PqxFieldRead, InstancesOfANameAreVisitedInFileOrderAndAgainAfterAReset)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteModels);
        ASSERT_TRUE(f.IsOpen()) << f->GetLastErrorString();
        EXPECT_EQ(f->FieldGetInstanceCount("Model"), 3);
        EXPECT_EQ(f->FieldGetInstanceCount("MODEL"), 3);
        EXPECT_EQ(f->FieldGetInstanceCount("Missing"), 0);
        std::vector<std::string> lRead;
        // The end call moves to the next instance, so the loop stops after three rounds. Without
        // it each begin would select "First" again and the loop would not end.
        while (f->FieldReadBegin("Model")) {
            lRead.emplace_back(f->FieldReadString());
            f->FieldReadEnd();
        }
        EXPECT_EQ(lRead, (std::vector<std::string>{"First", "Second", "Third"}));
        EXPECT_FALSE(f->FieldReadBegin("Model"));
        f->FieldReadResetPosition();
        ASSERT_TRUE(f->FieldReadBegin("Model"));
        EXPECT_STREQ(f->FieldReadString(), "First");

        // An instance chosen by index does not depend on where earlier reads have left the field.
        // Valid indices run from 0 to 2 here; 3 and -1 are refused without setting an error.
        EXPECT_TRUE(f->FieldReadBeginInstance("Model", 2));
        EXPECT_STREQ(f->FieldReadString(), "Third");
        EXPECT_FALSE(f->FieldReadBeginInstance("Model", 3));
        EXPECT_FALSE(f->FieldReadBeginInstance("Model", -1));
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

TEST(PqxFieldRead, TheNameTableIsSortedAndBlindToCase)
{
    PqxOpenedFields f(kPqxFieldEncodings[0], [](KPqxFile &w) {
        PqxWriteModels(w);
        // The lower-case spelling adds no new entry. It becomes the fourth instance of "Model",
        // and the table keeps showing the spelling that came first.
        w.FieldWriteIntField("model", 9);
    });
    ASSERT_TRUE(f.IsOpen());
    // The header extension has its own block before the section, which starts with its
    // identity fields (binary).
    ASSERT_EQ(f->FieldGetCount(), 6);
    EXPECT_STREQ(f->FieldGetName(0), "CreationTime");
    EXPECT_STREQ(f->FieldGetName(1), "Creator");
    EXPECT_STREQ(f->FieldGetName(2), "FileId");
    EXPECT_STREQ(f->FieldGetName(3), "Model");
    EXPECT_STREQ(f->FieldGetName(4), "Other");
    EXPECT_STREQ(f->FieldGetName(5), "Values");
    // An index outside the table, on either side, gives an empty string and not a null pointer, so
    // the result can be compared directly.
    EXPECT_STREQ(f->FieldGetName(6), "");
    EXPECT_STREQ(f->FieldGetName(-1), "");
    EXPECT_EQ(f->FieldGetInstanceCount("Model"), 4);
}

TEST(PqxFieldRead, BeginAtMakesTheFieldCurrentEvenWhenTheInstanceIsMissing)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteModels);
        ASSERT_TRUE(f.IsOpen());
        // The index is looked up by name because it depends on what else the section holds: the
        // identity fields of a binary section come before "Model" in the table.
        int lModel = -1;
        for (int i = 0; i < f->FieldGetCount(); ++i)
            if (std::string(f->FieldGetName(i)) == "Model")
                lModel = i;
        ASSERT_GE(lModel, 0);
        ASSERT_TRUE(f->FieldReadBegin("Other"));
        // The call returns false because instance 7 does not exist, yet "Other" is no longer
        // current afterwards. A caller that ignores the result therefore reads from "Model" and
        // not from the field it had before.
        EXPECT_FALSE(f->FieldReadBeginAt(lModel, 7));
        // "Model" is current: its current instance, the first, is read.
        EXPECT_STREQ(f->FieldReadString(), "First");
        ASSERT_TRUE(f->FieldReadBeginAt(lModel, 1));
        EXPECT_STREQ(f->FieldReadString(), "Second");
        // The table's size is the first index past its end. This call leaves no field current, so
        // the number of values is 0 and not that of "Model".
        EXPECT_FALSE(f->FieldReadBeginAt(f->FieldGetCount(), 0));
        EXPECT_EQ(f->FieldReadGetCount(), 0);
    }
}

TEST(PqxFieldRead, AnAbsentFieldGivesTheDefaultAndMovesNoCursor)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteModels);
        ASSERT_TRUE(f.IsOpen());
        ASSERT_TRUE(f->FieldReadBegin("Values"));
        EXPECT_EQ(f->FieldReadInt(), 1);
        // Asking for an absent field by name must not disturb the field being read: "Values" stays
        // current with its cursor behind the first value, so two of the three values remain.
        EXPECT_EQ(f->FieldReadIntField("Missing", 42), 42);
        EXPECT_EQ(f->FieldReadGetRemain(), 2);
        EXPECT_EQ(f->FieldReadInt(), 2);
        EXPECT_EQ(f->FieldReadInt(), 3);
        // A fourth value of three: the default, and no type.
        EXPECT_EQ(f->FieldReadGetRemain(), 0);
        // Reading past the last value gives 0 and sets no error. The type is then reported as 'S',
        // so a caller must ask for the remaining count to tell this from a real string.
        EXPECT_EQ(f->FieldReadInt(), 0);
        EXPECT_EQ(f->FieldReadGetType(), 'S');
        EXPECT_EQ(f->FieldReadGetCount(), 3);
        f->FieldReadEnd();
        // By name the field's first value is read, and the next instance made current.
        EXPECT_EQ(f->FieldReadIntField("Other", 42), 5);
        // "Other" has one instance, and the read before moved past it. The same call therefore
        // gives the default now, although the field exists.
        EXPECT_EQ(f->FieldReadIntField("Other", 42), 42);
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

TEST(PqxFieldRead, ReadingWithoutASectionGivesTheDefaults)
{
    // No project has been opened, so there is no section, field or block. Each reader has to cope
    // with that and leave the error at -1.
    KPqxFile lFile;
    EXPECT_FALSE(lFile.FieldReadBegin("Model"));
    EXPECT_EQ(lFile.FieldGetCount(), 0);
    EXPECT_STREQ(lFile.FieldGetName(0), "");
    EXPECT_STREQ(lFile.FieldReadString(), "");
    EXPECT_EQ(lFile.FieldReadGetType(), 'S');
    int n = 5;
    // Even without data the array reader returns a pointer that is not null, and sets the count to
    // 0. Callers have to go by the count.
    EXPECT_NE(lFile.FieldReadShortArray(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(lFile.FieldReadBlockBegin());
    lFile.FieldReadBlockEnd();
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
}

// The order of the values matters, since the conversion test reads them one by one with a
// different reader each. Several are chosen at limits: -(2^40) does not fit 32 bits, 4000000000
// exceeds a signed int, 0x01020304 has four distinct bytes to reveal the byte order, and 1e-310 is
// below the smallest normal double, about 2.2e-308.
void PqxWriteConversions(KPqxFile &f)
{
    f.FieldWriteBegin("Numbers");
    f.FieldWriteFloat(0.1f);
    f.FieldWriteInt(7);
    f.FieldWriteInt(0);
    f.FieldWriteInt(-5);
    f.FieldWriteDouble(2.5);
    f.FieldWriteLong(-(int64_t(1) << 40));
    f.FieldWriteUnsignedInt(4000000000u);
    f.FieldWriteShort(-300);
    f.FieldWriteInt(0x01020304);
    f.FieldWriteCharacter('k');
    f.FieldWriteDouble(1e-310);
    f.FieldWriteEnd();
    f.FieldWriteBegin("Three");
    f.FieldWriteDouble(1.0);
    f.FieldWriteDouble(2.0);
    f.FieldWriteDouble(3.0);
    f.FieldWriteEnd();
    const unsigned char lRaw[] = {0, 1, 254, 255};
    f.FieldWriteBegin("Raw");
    f.FieldWriteRaw(lRaw, sizeof lRaw);
    f.FieldWriteEnd();
    f.FieldWriteBegin("Names");
    f.FieldWriteString("Model::Cube");
    f.FieldWriteString("say \"hi\"");
    f.FieldWriteEnd();
}

TEST(PqxFieldRead, ValuesConvertAsTheirEncodingAllows)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteConversions);
        ASSERT_TRUE(f.IsOpen());
        const bool lBinary = lEncoding.mBinary;
        ASSERT_TRUE(f->FieldReadBegin("Numbers"));
        // The count covers all values of the record and does not shrink as they are read; the
        // remaining count does.
        EXPECT_EQ(f->FieldReadGetCount(), 11);
        EXPECT_EQ(f->FieldReadGetType(), lBinary ? 'F' : 'S');
        // A float read as a double is the widened float (text: its nine digits).
        if (lBinary)
            EXPECT_EQ(f->FieldReadDouble(), double(0.1f));
        else
            EXPECT_NEAR(f->FieldReadDouble(), 0.1, 1e-8);
        // An int read as a string: nothing in binary, its digits in text.
        EXPECT_STREQ(f->FieldReadString(), lBinary ? "" : "7");
        EXPECT_FALSE(f->FieldReadBool());
        EXPECT_TRUE(f->FieldReadBool());
        EXPECT_EQ(f->FieldReadFloat(), 2.5f);
        EXPECT_EQ(f->FieldReadLong(), -(int64_t(1) << 40));
        EXPECT_EQ(f->FieldReadUnsignedInt(), 4000000000u);
        EXPECT_EQ(f->FieldReadShort(), -300);
        // A byte is the first payload byte whatever the code; in text the number.
        EXPECT_EQ(f->FieldReadUnsignedByte(), lBinary ? (lEncoding.mBigEndian ? 0x01 : 0x04) : uint8_t(0x01020304));
        EXPECT_EQ(f->FieldReadCharacter(), 'k');
        // Below the smallest normal double it reads as 0.
        EXPECT_EQ(f->FieldReadDouble(), 0.0);
        f->FieldReadEnd();

        ASSERT_TRUE(f->FieldReadBegin("Three"));
        // The array starts out filled with 9, so the last two elements show that the reader writes
        // zeros beyond the three stored values and does not leave them alone.
        float lFloats[5] = {9, 9, 9, 9, 9};
        f->FieldReadFloats(lFloats, 5);
        EXPECT_EQ(std::vector<float>(lFloats, lFloats + 5), (std::vector<float>{1, 2, 3, 0, 0}));
        f->FieldReadEnd();

        int lSize = -1;
        const void *lRaw = f->FieldReadRawField("Raw", lSize);
        ASSERT_EQ(lSize, 4);
        EXPECT_EQ(std::memcmp(lRaw, "\x00\x01\xfe\xff", 4), 0);
        // For an absent raw field both results are cleared: the pointer is null and the size of 4
        // from the call before becomes 0.
        EXPECT_EQ(f->FieldReadRawField("Absent", lSize), nullptr);
        EXPECT_EQ(lSize, 0);
        EXPECT_EQ(f->FieldReadStringField("Names", "none"), "Model::Cube");
        EXPECT_EQ(f->FieldReadTextField("Absent", "none"), "none");
        // The read by name above moved past the only instance of "Names", so an ordinary begin
        // would find none. Choosing instance 0 by index brings it back.
        ASSERT_TRUE(f->FieldReadBeginInstance("Names", 0));
        f->FieldReadString();
        // The quotes inside the value have to survive in text files, where the quote also delimits
        // strings.
        EXPECT_STREQ(f->FieldReadText(), "say \"hi\"");
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

TEST(PqxFieldRead, ValueRunsReadAsTheSingleReadersWouldInTurn)
{
    // A run starts at the value cursor, converts each value by its own code, stops at the end
    // of the record (a short payload there included) and fills the rest with zeros.
    const auto lWrite = [](KPqxFile &w) {
        PqxWriteConversions(w);
        w.FieldWriteBegin("Tail");
        w.FieldWriteInt(3);
        w.FieldWriteShort(-2);
        w.FieldWriteEnd();
        // This record follows "Tail" directly. Its -1 consists of set bits, so a run that read
        // beyond the short at the end of "Tail" would pick up bytes that are not the expected
        // zeros.
        w.FieldWriteIntField("Next", -1);
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, lWrite);
        ASSERT_TRUE(f.IsOpen());
        // For each field the values are read singly, then the cursor is reset and they are read as
        // a run, and the two results are compared. The first value is skipped both times so that
        // the run starts in the middle of a record.
        const auto lCompare = [&](auto pSingle, auto pRun) {
            for (const char *lField : {"Numbers", "Tail"}) {
                SCOPED_TRACE(lField);
                using T = decltype(pSingle());
                // Fourteen is more than any record offers: after the skipped value "Numbers" has
                // 10 left, so four zeros must follow, and "Tail" has one left, so thirteen must
                // follow.
                constexpr int cCount = 14;
                std::vector<T> lSingles(cCount), lRun(cCount, T(9));
                ASSERT_TRUE(f->FieldReadBegin(lField));
                pSingle();
                for (T &lValue : lSingles)
                    lValue = pSingle();
                f->FieldReadResetPosition();
                ASSERT_TRUE(f->FieldReadBegin(lField));
                pSingle();
                pRun(lRun.data(), cCount);
                EXPECT_EQ(f->FieldReadGetRemain(), 0);
                f->FieldReadEnd();
                // The reset makes the field's only instance available again for the next type that
                // is compared.
                f->FieldReadResetPosition();
                for (int i = 0; i < cCount; ++i)
                    EXPECT_EQ(std::memcmp(&lRun[size_t(i)], &lSingles[size_t(i)], sizeof(T)), 0) << "value " << i;
            }
        };
        lCompare([&] { return f->FieldReadInt(); }, [&](int *out, int n) { f->FieldReadInts(out, n); });
        lCompare([&] { return f->FieldReadFloat(); }, [&](float *out, int n) { f->FieldReadFloats(out, n); });
        lCompare([&] { return f->FieldReadDouble(); }, [&](double *out, int n) { f->FieldReadDoubles(out, n); });
    }
}

TEST(PqxFieldRead, TheValueReaderReadsAsTheFileReadersWouldInTurn)
{
    // The value reader decodes the common values of a binary record from its bytes and hands
    // every other one to the file's readers: in any order of kinds, past the end of the record,
    // and held across the reads or made anew for each, it must read what they read and leave the
    // cursor where they leave it.
    const auto lWrite = [](KPqxFile &w) {
        // The conversion fields add numbers of many codes, while "Mixed" puts strings first and
        // then numbers of changing kinds, so reads that match the stored code and reads that do
        // not both occur.
        PqxWriteConversions(w);
        w.FieldWriteBegin("Mixed");
        for (const char *lText : {"Name", "", "Model::Cube", "A"})
            w.FieldWriteString(lText);
        w.FieldWriteDouble(1.5);
        w.FieldWriteDouble(1e-310);
        w.FieldWriteFloat(2.5f);
        w.FieldWriteInt(-7);
        w.FieldWriteLong(int64_t(1) << 40);
        w.FieldWriteDouble(3.0);
        w.FieldWriteString("tail");
        w.FieldWriteEnd();
    };
    enum class Kind
    {
        eText,
        eInt,
        eDouble,
        eThreeDoubles,
        eFourTexts
    };
    using enum Kind;
    // Each order asks for more values than the 11 in "Mixed": 15, 16 and 14. In the first order
    // the texts and the three doubles meet their own kinds, then the -7 is read as a double, the
    // long and 3.0 as ints and "tail" as a double, and the last four reads are past the end.
    const std::vector<std::vector<Kind>> lOrders = {
        {eFourTexts, eThreeDoubles, eDouble, eInt, eInt, eDouble, eText, eDouble, eInt, eText},
        {eText, eText, eText, eText, eDouble, eDouble, eDouble, eInt, eInt, eThreeDoubles, eFourTexts},
        {eInt, eDouble, eText, eFourTexts, eThreeDoubles, eThreeDoubles, eInt}};
    // A reading as its kind's letter followed by its text.
    const auto lTagged = [](char pKind, std::string_view pText) {
        std::string lOut(1, pKind);
        lOut.append(pText.data(), pText.size());
        return lOut;
    };
    // Doubles are compared by their bits. Printed as decimals, small differences such as 1e-310
    // against 0 would vanish, and a NaN would not even equal itself as a number.
    const auto lDouble = [&](double pValue) {
        uint64_t lBits;
        std::memcpy(&lBits, &pValue, sizeof lBits);
        return lTagged('D', std::to_string(lBits));
    };
    // Each read as text, then the values left. A text is marked when it is seen where the
    // file holds it: a binary text value without a zero byte ("Model::Cube" is stored with one).
    const auto lText = [&](std::string_view pText, bool pHeld) { return lTagged('S', pText).append(pHeld ? "*" : ""); };
    const auto lByFile = [&](KPqxFile &f, const std::vector<Kind> &pOrder, bool pBinary) {
        std::vector<std::string> lRead;
        for (const Kind lKind : pOrder) {
            if (lKind == eText || lKind == eFourTexts)
                for (int i = 0; i < (lKind == eText ? 1 : 4); ++i) {
                    // The type and the remaining count have to be asked before the read, since
                    // reading moves the cursor to the next value.
                    const bool lValue = pBinary && f.FieldReadGetRemain() > 0 && f.FieldReadGetType() == 'S';
                    const std::string_view lRead1 = f.FieldReadStringView();
                    // The view is copied into the result at once, as the strings of a field can
                    // share one buffer that the next read overwrites.
                    lRead.push_back(lText(lRead1, lValue && lRead1 != "Model::Cube"));
                }
            else if (lKind == eInt)
                lRead.push_back(lTagged('I', std::to_string(f.FieldReadInt())));
            else if (lKind == eDouble)
                lRead.push_back(lDouble(f.FieldReadDouble()));
            else {
                double lValues[3];
                f.FieldReadDoubles(lValues, 3);
                for (const double lValue : lValues)
                    lRead.push_back(lDouble(lValue));
            }
        }
        lRead.push_back(lTagged('L', std::to_string(f.FieldReadGetRemain())));
        return lRead;
    };
    // The same orders go through the value reader, and the entries are built in the same form as
    // above, so that the two lists can be compared directly.
    const auto lByReader = [&](KPqxFile &f, const std::vector<Kind> &pOrder, bool pAnewEachTime) {
        std::vector<std::string> lRead;
        auto lReader = std::make_unique<KPqxFieldValueReader>(f);
        for (const Kind lKind : pOrder) {
            if (pAnewEachTime) {
                // The old reader is destroyed before the new one is built. Assigning straight away
                // would construct the new reader while the old one still existed, and it might
                // start from a cursor that was not yet up to date.
                lReader.reset();
                lReader = std::make_unique<KPqxFieldValueReader>(f);
            }
            bool lHeld = false;
            if (lKind == eText) {
                const std::string_view lRead1 = lReader->StringView(lHeld);
                lRead.push_back(lText(lRead1, lHeld));
            } else if (lKind == eFourTexts) {
                std::string_view lTexts[4];
                bool lHelds[4] = {true, true, true, true};
                // The call returns how many leading texts it could take, and the loop reads the
                // others one at a time. If it stops after two, i starts at 2 and the third and
                // fourth text come from single reads. The marks start as true because the texts
                // taken together are held ones.
                for (int i = lReader->StringViewsHeld(lTexts, 4); i < 4; ++i)
                    lTexts[i] = lReader->StringView(lHelds[i]);
                for (int i = 0; i < 4; ++i)
                    lRead.push_back(lText(lTexts[i], lHelds[i]));
            } else if (lKind == eInt) {
                lRead.push_back(lTagged('I', std::to_string(lReader->Int())));
            } else if (lKind == eDouble) {
                lRead.push_back(lDouble(lReader->Double()));
            } else {
                double lValues[3];
                lReader->Doubles(lValues, 3);
                for (const double lValue : lValues)
                    lRead.push_back(lDouble(lValue));
            }
        }
        // The reader has to be gone before the file is asked what remains, so the count reflects
        // the cursor as the reader finally leaves it.
        lReader.reset();
        lRead.push_back(lTagged('L', std::to_string(f.FieldReadGetRemain())));
        return lRead;
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        PqxOpenedFields f(lEncoding, lWrite);
        ASSERT_TRUE(f.IsOpen());
        for (const char *lField : {"Mixed", "Numbers", "Names", "Three"})
            for (size_t k = 0; k < lOrders.size(); ++k)
                for (const bool lAnew : {false, true}) {
                    SCOPED_TRACE(testing::Message() << lEncoding.mName << ", " << lField << ", order " << k
                                                    << (lAnew ? ", a reader for each read" : ""));
                    ASSERT_TRUE(f->FieldReadBegin(lField));
                    const std::vector<std::string> lExpected = lByFile(f.File(), lOrders[k], lEncoding.mBinary);
                    // Both passes must start at the first value of the same instance, and the
                    // fields occur once, so the position is reset between them and again after
                    // them.
                    f->FieldReadResetPosition();
                    ASSERT_TRUE(f->FieldReadBegin(lField));
                    EXPECT_EQ(lByReader(f.File(), lOrders[k], lAnew), lExpected);
                    f->FieldReadResetPosition();
                }
    }
    // Past the last record every read gives the default.
    PqxOpenedFields f(kPqxFieldEncodings[0], lWrite);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f->FieldReadBegin("Mixed"));
    // Ending the only instance of "Mixed" leaves no current record, and the reader is constructed
    // in exactly that state.
    f->FieldReadEnd();
    KPqxFieldValueReader lReader(f.File());
    bool lHeld = true;
    EXPECT_EQ(lReader.StringView(lHeld), "");
    EXPECT_EQ(lReader.Int(), 0);
    EXPECT_EQ(lReader.Double(), 0.0);
}

TEST(PqxFieldRead, StringsOfOneFieldReadInTurnWhateverTheirLengths)
{
    // One field's strings share a buffer: each longer one than the buffer holds must get room,
    // and a short one after a long one must end where it ends.
    const std::vector<std::string> lTexts = {"abc", std::string(200, 'x'), "de", std::string(64, 'y'),
                                             std::string(65, 'z'), "", std::string(1000, 'w'), "f"};
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, [&](KPqxFile &w) {
            w.FieldWriteBegin("Texts");
            // The lengths jump up and down, 3, 200, 2, 64, 65, 0, 1000 and 1. That covers growth
            // by a single byte, an empty string after a longer one and a short string at the end.
            for (const std::string &lText : lTexts)
                w.FieldWriteString(lText.c_str());
            w.FieldWriteEnd();
        });
        ASSERT_TRUE(f.IsOpen());
        ASSERT_TRUE(f->FieldReadBegin("Texts"));
        for (const std::string &lText : lTexts)
            EXPECT_EQ(f->FieldReadString(), lText);
        f->FieldReadEnd();
    }
}

TEST(PqxFieldRead, RecordsOfFiveToEightValuesReadEachValueWhereverItStarts)
{
    // Up to eight values of a short list keep their starts in 16 bits: a value starting past
    // 64 KiB must still be found where it starts.
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings)
        for (const size_t lLong : {size_t(10), size_t(70000)})
            for (int lCount = 5; lCount <= 8; ++lCount) {
                SCOPED_TRACE(testing::Message() << lEncoding.mName << ", " << lCount << " values, " << lLong);
                PqxOpenedFields f(lEncoding, [&](KPqxFile &w) {
                    w.FieldWriteBegin("Mixed");
                    w.FieldWriteString(std::string(lLong, 'x').c_str());
                    // Ints and strings alternate behind the long string. With five values the
                    // record holds the long string, 1000, "2", 3000 and "4", so the starts are not
                    // evenly spaced and a wrong start would show in the value read.
                    for (int i = 1; i < lCount; ++i)
                        i % 2 ? w.FieldWriteInt(i * 1000) : w.FieldWriteString(std::to_string(i).c_str());
                    w.FieldWriteEnd();
                });
                ASSERT_TRUE(f.IsOpen());
                ASSERT_TRUE(f->FieldReadBegin("Mixed"));
                EXPECT_EQ(std::string(f->FieldReadString()).size(), lLong);
                for (int i = 1; i < lCount; ++i) {
                    if (i % 2)
                        EXPECT_EQ(f->FieldReadInt(), i * 1000);
                    else
                        EXPECT_EQ(f->FieldReadString(), std::to_string(i));
                }
                f->FieldReadEnd();
            }
}

TEST(PqxFieldRead, ValueListsOfAnAbsentFieldTakeTheCallersDefaults)
{
    PqxOpenedFields f(kPqxFieldEncodings[2], PqxWriteConversions);
    ASSERT_TRUE(f.IsOpen());
    const double lDefaults[4] = {4, 5, 6, 7};
    double lValues[4] = {-1, -1, -1, -1};
    // Without defaults an absent field leaves the caller's array as it was, so callers can preset
    // it. With defaults the reader copies as many as its own size, and the fourth element keeps
    // its -1.
    f->FieldReadDouble3Field("Absent", lValues);
    EXPECT_EQ(std::vector<double>(lValues, lValues + 4), (std::vector<double>{-1, -1, -1, -1}));
    f->FieldReadDouble3Field("Absent", lValues, lDefaults);
    EXPECT_EQ(std::vector<double>(lValues, lValues + 4), (std::vector<double>{4, 5, 6, -1}));
    f->FieldReadDouble4Field("Absent", lValues, lDefaults);
    EXPECT_EQ(std::vector<double>(lValues, lValues + 4), (std::vector<double>{4, 5, 6, 7}));
    // The field exists but has three values where four are asked for. The missing one becomes 0
    // and not 7, because the defaults apply to an absent field and not to a short one.
    f->FieldReadDoublesField("Three", lValues, lDefaults, 4);
    EXPECT_EQ(std::vector<double>(lValues, lValues + 4), (std::vector<double>{1, 2, 3, 0}));
    const float lFloatDefaults[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    float lFloats[4] = {};
    f->FieldReadFloatsField("Absent", lFloats, lFloatDefaults, 2);
    // This call passes no defaults, so the last two elements keep the zeros they were initialised
    // with.
    f->FieldReadFloat3Field("Absent", lFloats + 2);
    EXPECT_EQ(std::vector<float>(lFloats, lFloats + 4), (std::vector<float>{1.5f, 2.5f, 0, 0}));

    const KTimeSpan lSpan = f->FieldReadTimeSpanField("Absent");
    EXPECT_EQ(lSpan.mStart.Get(), 0);
    EXPECT_EQ(lSpan.mStop.Get(), 0);
    EXPECT_EQ(f->FieldReadTimeField("Absent", KTime(77)).Get(), 77);
    EXPECT_EQ(f->FieldReadCharacterField("Absent", 'z'), 'z');
    EXPECT_EQ(f->FieldReadBoolField("Absent", true), true);
    EXPECT_EQ(f->FieldReadUnsignedLongField("Absent", 5u), 5u);
}

TEST(PqxFieldRead, EveryReaderByNameReadsTheFirstValueOfItsType)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, [](KPqxFile &w) {
            w.FieldWriteBegin("B");
            w.FieldWriteByte(-5);
            w.FieldWriteEnd();
            w.FieldWriteBegin("UB");
            w.FieldWriteUnsignedByte(250);
            w.FieldWriteEnd();
            w.FieldWriteBegin("US");
            w.FieldWriteUnsignedShort(65000);
            w.FieldWriteEnd();
            w.FieldWriteBegin("UL");
            // The number lies above the largest signed 64-bit value, about 9.22e18, so it survives
            // only if no step on the way treats it as signed.
            w.FieldWriteUnsignedLong(18000000000000000000ull);
            w.FieldWriteEnd();
            w.FieldWriteBegin("F");
            w.FieldWriteFloat(-0.75f);
            w.FieldWriteEnd();
            w.FieldWriteBegin("C");
            w.FieldWriteCharacter('x');
            w.FieldWriteEnd();
            w.FieldWriteBegin("V");
            w.FieldWriteFloat(1.5f);
            w.FieldWriteFloat(2.5f);
            w.FieldWriteFloat(3.5f);
            w.FieldWriteFloat(4.5f);
            w.FieldWriteEnd();
        });
        ASSERT_TRUE(f.IsOpen());
        EXPECT_EQ(f->FieldReadByteField("B"), -5);
        EXPECT_EQ(f->FieldReadUnsignedByteField("UB"), 250);
        EXPECT_EQ(f->FieldReadUnsignedShortField("US"), 65000);
        // The read before moved past the only "US" instance, so this is the default of 0 and not
        // 65000 converted to a short.
        EXPECT_EQ(f->FieldReadShortField("US"), 0);
        EXPECT_EQ(f->FieldReadUnsignedLongField("UL"), 18000000000000000000ull);
        EXPECT_EQ(f->FieldReadFloatField("F"), -0.75f);
        EXPECT_EQ(f->FieldReadCharacterField("C"), 'x');
        float lFour[4] = {};
        f->FieldReadFloat4Field("V", lFour, nullptr);
        EXPECT_EQ(std::vector<float>(lFour, lFour + 4), (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
        f->FieldReadResetPosition();
        ASSERT_TRUE(f->FieldReadBegin("V"));
        double lThree[3] = {};
        // Stored floats are read as doubles here. Three of the four values are taken, and the last
        // of them, 3.5, is exact in both types.
        f->FieldReadDouble3(lThree);
        EXPECT_EQ(lThree[2], 3.5);
    }
}

// "Plain" has a value and no block, "Model" a value and a block, and "Deeper" a block and no
// value. "After" lets a test check that leaving the blocks leads back to the right level.
void PqxWriteBlocks(KPqxFile &f)
{
    f.FieldWriteBegin("Plain");
    f.FieldWriteInt(1);
    f.FieldWriteEnd();
    f.FieldWriteBegin("Model");
    f.FieldWriteString("Cube");
    f.FieldWriteBlockBegin();
    f.FieldWriteIntField("Inner", 42);
    f.FieldWriteBegin("Deeper");
    f.FieldWriteBlockBegin();
    f.FieldWriteIntField("Deepest", 7);
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();
    f.FieldWriteIntField("After", 9);
}

TEST(PqxFieldRead, BlocksAreEnteredAndLeftOneLevelAtATime)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteBlocks);
        ASSERT_TRUE(f.IsOpen());
        ASSERT_TRUE(f->FieldReadBegin("Plain"));
        EXPECT_FALSE(f->FieldHasBlock());
        // Trying to enter a block the field does not have is answered with false and counts as no
        // error. No level was entered, so none is left afterwards.
        EXPECT_FALSE(f->FieldReadBlockBegin());
        EXPECT_EQ(f->GetLastErrorID(), -1);
        f->FieldReadEnd();

        ASSERT_TRUE(f->FieldReadBegin("Model"));
        EXPECT_TRUE(f->FieldHasBlock());
        ASSERT_TRUE(f->FieldReadBlockBegin());
        EXPECT_EQ(f->FieldGetCount(), 2);
        EXPECT_EQ(f->FieldReadIntField("Inner"), 42);
        // Within a block only its own fields can be found; a name of the parent level is not
        // looked up there.
        EXPECT_FALSE(f->FieldReadBegin("After"));
        ASSERT_TRUE(f->FieldReadBegin("Deeper"));
        ASSERT_TRUE(f->FieldReadBlockBegin());
        EXPECT_EQ(f->FieldReadIntField("Deepest"), 7);
        f->FieldReadBlockEnd();
        // Each level is closed in the order opposite to its opening: the block first, then the
        // field that contains it. Only then is the field of the next outer level current again.
        f->FieldReadEnd();
        f->FieldReadBlockEnd();
        // Back in the parent, at the field the block belonged to.
        EXPECT_STREQ(f->FieldReadString(), "Cube");
        f->FieldReadEnd();
        EXPECT_EQ(f->FieldReadIntField("After"), 9);
        // The top level is never left.
        f->FieldReadBlockEnd();
        f->FieldReadResetPosition();
        EXPECT_EQ(f->FieldReadIntField("Plain"), 1);
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

/// Three "Item" records whose blocks hold different fields, a nested "Sub" block in two of them.
void PqxWriteItems(KPqxFile &f)
{
    f.FieldWriteBegin("Item");
    f.FieldWriteBlockBegin();
    f.FieldWriteIntField("Zeta", 1);
    f.FieldWriteStringField("Text", "first");
    f.FieldWriteBegin("Sub");
    f.FieldWriteBlockBegin();
    f.FieldWriteIntField("Deep", 10);
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();

    f.FieldWriteBegin("Item");
    f.FieldWriteBlockBegin();
    // The two spellings count as one name, so this block shows a single entry "Beta" with two
    // instances.
    f.FieldWriteIntField("Beta", 2);
    f.FieldWriteIntField("beta", 3);
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();

    f.FieldWriteBegin("Item");
    f.FieldWriteBlockBegin();
    // An empty string is a stored value. Reading it must give "" and not the caller's default,
    // which marks an absent field.
    f.FieldWriteStringField("Text", "");
    f.FieldWriteBegin("Sub");
    f.FieldWriteBlockBegin();
    f.FieldWriteIntField("Other", 5);
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();
    f.FieldWriteBlockEnd();
    f.FieldWriteEnd();
}

TEST(PqxFieldRead, BlocksEnteredOneAfterAnotherHoldOnlyTheirOwnFields)
{
    // The names, in table order, and instance counts each item's block and its "Sub" show.
    struct Expected
    {
        std::vector<std::string> mNames;
        std::vector<int> mCounts;
        std::vector<std::string> mSubNames;
    };
    // The rows are in table order, sorted by name: the first item is written as "Zeta", "Text",
    // "Sub" and listed the other way round.
    const Expected lItems[] = {{{"Sub", "Text", "Zeta"}, {1, 1, 1}, {"Deep"}},
                               {{"Beta"}, {2}, {}},
                               {{"Sub", "Text"}, {1, 1}, {"Other"}}};
    const auto lNames = [](PqxOpenedFields &pFile) {
        std::vector<std::string> lOut;
        for (int i = 0; i < pFile->FieldGetCount(); ++i)
            lOut.emplace_back(pFile->FieldGetName(i));
        return lOut;
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteItems);
        ASSERT_TRUE(f.IsOpen());
        // Forward, then the first item again after the others.
        for (const int lItem : {0, 1, 2, 0}) {
            SCOPED_TRACE(lItem);
            ASSERT_TRUE(f->FieldReadBeginInstance("Item", lItem));
            // Entering a block starts it from its first instances. When item 0 is visited a second
            // time, "Zeta" gives 1 again although the first visit had already read past it.
            ASSERT_TRUE(f->FieldReadBlockBegin());
            const Expected &e = lItems[lItem];
            EXPECT_EQ(lNames(f), e.mNames);
            for (size_t i = 0; i < e.mNames.size(); ++i)
                EXPECT_EQ(f->FieldGetInstanceCount(e.mNames[i].c_str()), e.mCounts[i]);
            // The -1 shows that nothing of another item's block is left over when its fields are
            // looked up here.
            EXPECT_EQ(f->FieldReadIntField("Zeta", -1), lItem == 0 ? 1 : -1);
            EXPECT_EQ(std::string(f->FieldReadStringField("Text", "none").BufferConst()),
                      lItem == 0 ? "first" : lItem == 2 ? "" : "none");
            if (lItem == 1) {
                ASSERT_TRUE(f->FieldReadBegin("Beta"));
                EXPECT_EQ(f->FieldReadInt(), 2);
                f->FieldReadEnd();
                // The end call above moved to the second instance, so the differently spelled name
                // now reads 3.
                EXPECT_EQ(f->FieldReadIntField("BETA"), 3);
            }
            EXPECT_EQ(f->FieldReadBegin("Sub"), !e.mSubNames.empty());
            if (!e.mSubNames.empty()) {
                ASSERT_TRUE(f->FieldReadBlockBegin());
                EXPECT_EQ(lNames(f), e.mSubNames);
                EXPECT_EQ(f->FieldReadIntField("Deep", -1), lItem == 0 ? 10 : -1);
                EXPECT_EQ(f->FieldReadIntField("Other", -1), lItem == 2 ? 5 : -1);
                f->FieldReadBlockEnd();
                f->FieldReadEnd();
            }
            f->FieldReadBlockEnd();
            f->FieldReadEnd();
        }
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

TEST(PqxFieldRead, ABlockThatDoesNotParseIsAnEmptyChildWithError0)
{
    std::vector<unsigned char> lBytes = PqxWriteFields(kPqxFieldEncodings[0], PqxWriteBlocks);
    // The end offset of "Inner" made to point before its own record.
    static const char s_aName[] = "\x05Inner";
    // In the file the name is preceded by its length, so the search is for the byte 5 and the five
    // letters. The length byte makes a match within other content less likely.
    const auto lAt = std::search(lBytes.begin(), lBytes.end(), s_aName, s_aName + 6);
    ASSERT_NE(lAt, lBytes.end());
    // The length byte of the name comes 12 bytes after the start of the record, and the record
    // starts with its end offset.
    const size_t lRecord = size_t(lAt - lBytes.begin()) - 12;
    // Clearing three bytes and setting the lowest to 1 turns the little-endian offset into 1. The
    // highest byte is 0 already, as the file is far smaller than 16 MiB.
    std::memset(lBytes.data() + lRecord, 0, 3);
    lBytes[lRecord] = 1;
    PqxOpenedFields f(std::move(lBytes));
    // The file still opens, since the damage lies inside the block of "Model" and shows only when
    // that block is entered.
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f->FieldReadBegin("Model"));
    EXPECT_FALSE(f->FieldReadBlockBegin());
    EXPECT_EQ(f->GetLastErrorID(), 0);
    EXPECT_EQ(f->FieldGetCount(), 0);
    EXPECT_FALSE(f->FieldReadBegin("Inner"));
    // Although the begin call failed, an empty child has become current. It must be left like any
    // other block before "After" in the parent can be read.
    f->FieldReadBlockEnd();
    EXPECT_EQ(f->FieldReadIntField("After"), 9);
}

/// A text file of blocks nested the number of levels deep, "Level" fields all the way down.
std::vector<unsigned char> PqxNestedText(int pLevels)
{
    // For two levels the text is "Level: 0 {", "Level: 1 {", "Bottom: 1" and two closing braces.
    // Each "Level" has its depth as its value, which tells a reader where it is.
    std::string lText = "; PQX 7.1.0 project file\n";
    for (int i = 0; i < pLevels; ++i)
        lText += "Level: " + std::to_string(i) + " {\n";
    lText += "Bottom: 1\n";
    for (int i = 0; i < pLevels; ++i)
        lText += "}\n";
    return std::vector<unsigned char>(lText.begin(), lText.end());
}

TEST(PqxFieldRead, BlocksDeeperThan256LevelsAreRefused)
{
    PqxOpenedFields f(PqxNestedText(300));
    ASSERT_TRUE(f.IsOpen()) << f->GetLastErrorString();
    int lDepth = 0;
    // The fields are not ended on the way down, so each level keeps its "Level" field current. The
    // loop stops at the first block that is refused, and that one is not counted.
    while (f->FieldReadBegin("Level") && f->FieldReadBlockBegin())
        ++lDepth;
    EXPECT_EQ(lDepth, KPqxFile::kMaxReadBlockDepth);
    EXPECT_EQ(f->GetLastErrorID(), 0);
    EXPECT_EQ(f->FieldGetCount(), 0);
    // One more block is left than was counted, because the refused one has also become a current,
    // empty child. After that the top level is reached, whose "Level" holds 0.
    for (int i = 0; i <= lDepth; ++i)
        f->FieldReadBlockEnd();
    EXPECT_EQ(f->FieldReadIntField("Level", -1), 0);

    // Exactly 256 levels are the largest depth that is still accepted. The innermost block is read
    // without an error.
    PqxOpenedFields lShallow(PqxNestedText(256));
    ASSERT_TRUE(lShallow.IsOpen());
    int lLevels = 0;
    while (lShallow->FieldReadBegin("Level") && lShallow->FieldReadBlockBegin())
        ++lLevels;
    EXPECT_EQ(lLevels, 256);
    EXPECT_EQ(lShallow->FieldReadIntField("Bottom"), 1);
    EXPECT_EQ(lShallow->GetLastErrorID(), -1);
}

template <typename T>
std::vector<T> PqxItems(const T *pItems, int pCount)
{
    // The readers return a pointer that is not null even for an empty array, so a null is reported
    // as a failure. The copy below then avoids using it.
    EXPECT_NE(pItems, nullptr);
    return pItems ? std::vector<T>(pItems, pItems + pCount) : std::vector<T>();
}

TEST(PqxFieldRead, ArrayReadersRefuseValuesOfAnotherCode)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, [](KPqxFile &w) {
            const double lDoubles[] = {1, 2};
            w.FieldWriteBegin("Mixed");
            w.FieldWriteInt(3);
            w.FieldWriteDoubleArray(2, lDoubles);
            w.FieldWriteEnd();
        });
        ASSERT_TRUE(f.IsOpen());
        // Each reader over the scalar, then over the double array.
        const std::function<int(KPqxFile &)> lReaders[] = {
            [](KPqxFile &r) { int n = -1; return r.FieldReadDoubleArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadFloatArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadIntArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadUnsignedIntArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadLongArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadUnsignedLongArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadShortArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadUnsignedShortArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadBoolArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadByteArray(n) ? n : -2; },
            [](KPqxFile &r) { int n = -1; return r.FieldReadUnsignedByteArray(n) ? n : -2; },
        };
        for (size_t i = 0; i < std::size(lReaders); ++i) {
            // Choosing the instance again puts the value cursor back to the start, so each reader
            // meets the int first and then the array.
            ASSERT_TRUE(f->FieldReadBeginInstance("Mixed", 0));
            // An int is not an array for any of the readers, so the count is 0; a null pointer
            // would give -2. The value is still used up, and the next check sees the type of the
            // array behind it.
            EXPECT_EQ(lReaders[i](f.File()), 0) << "reader " << i << " over an int";
            EXPECT_EQ(f->FieldReadGetType(), lEncoding.mBinary ? 'd' : 'a');
            // Text arrays are any type's; binary ones only their own code's.
            EXPECT_EQ(lReaders[i](f.File()), i == 0 || !lEncoding.mBinary ? 2 : 0) << "reader " << i;
        }
    }
}

TEST(PqxFieldRead, EveryTextArrayOfAFieldReadsFromItsOwnBlock)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, [](KPqxFile &w) {
            const int32_t lFirst[] = {1, 2, 3};
            const int32_t lSecond[] = {-4, 5};
            const uint8_t lBytes[] = {7, 0, 9};
            w.FieldWriteBegin("Arrays");
            w.FieldWriteIntArray(3, lFirst);
            w.FieldWriteIntArray(2, lSecond);
            w.FieldWriteUnsignedByteArray(3, lBytes);
            w.FieldWriteEnd();
        });
        ASSERT_TRUE(f.IsOpen());
        ASSERT_TRUE(f->FieldReadBegin("Arrays"));
        int n1 = 0;
        int n2 = 0;
        int n3 = 0;
        const int32_t *lFirst = f->FieldReadIntArray(n1);
        // The null argument is not read from. Its type selects the overload, here the one for
        // 32-bit ints.
        const int32_t *lSecond = f->FieldReadArray(n2, static_cast<const int32_t *>(nullptr));
        const bool *lBools = f->FieldReadBoolArray(n3);
        // The first pointers stay valid after the later reads.
        EXPECT_EQ(PqxItems(lFirst, n1), (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(PqxItems(lSecond, n2), (std::vector<int32_t>{-4, 5}));
        // The third array was written as bytes, so a bool reader refuses it in binary. Text keeps
        // no element type, and 7, 0 and 9 become true, false and true.
        if (lEncoding.mBinary) {
            EXPECT_EQ(n3, 0);
        } else {
            ASSERT_EQ(n3, 3);
            EXPECT_TRUE(lBools[0] && !lBools[1] && lBools[2]);
        }
        // The bool read has used up the third array, so the field is started again and the two int
        // arrays are read past to reach the bytes.
        ASSERT_TRUE(f->FieldReadBeginInstance("Arrays", 0));
        f->FieldReadIntArray(n1);
        f->FieldReadIntArray(n2);
        const uint8_t *lBytes = f->FieldReadUnsignedByteArray(n3);
        EXPECT_EQ(PqxItems(lBytes, n3), (std::vector<uint8_t>{7, 0, 9}));
        // The pointer from the first pass still shows the same items after the field has been read
        // a second time.
        EXPECT_EQ(PqxItems(lFirst, n1), (std::vector<int32_t>{1, 2, 3}));
    }
}

TEST(PqxFieldRead, ATextArrayWhoseCountDisagreesWithItsItemsIsEmpty)
{
    struct Case
    {
        const char *mArray;
        int mCount;
    };
    // Only the first array is well formed. The others state too few or too many items, zero or a
    // negative count, hold a second field, or lack the items, a readable number or the block. Each
    // of them gives an empty array and not a shortened one.
    const Case lCases[] = {{"*3 {\na: 1,2,3\n}", 3}, {"*2 {\na: 1,2,3\n}", 0}, {"*4 {\na: 1,2,3\n}", 0},
                           {"*0 {\na: \n}", 0},      {"*-3 {\na: 1,2,3\n}", 0}, {"*3 {\na: 1,2,3\nb: 4\n}", 0},
                           {"*3 {\n}", 0},           {"*x {\na: 1\n}", 0},      {"*3", 0}};
    for (const Case &lCase : lCases) {
        const std::string lText = std::string("; PQX 7.1.0 project file\nValues: ") + lCase.mArray + "\nAfter: 4\n";
        PqxOpenedFields f(std::vector<unsigned char>(lText.begin(), lText.end()));
        ASSERT_TRUE(f.IsOpen()) << lCase.mArray;
        ASSERT_TRUE(f->FieldReadBegin("Values")) << lCase.mArray;
        EXPECT_EQ(f->FieldReadGetType(), 'a');
        int n = -1;
        const double *lItems = f->FieldReadDoubleArray(n);
        EXPECT_NE(lItems, nullptr);
        EXPECT_EQ(n, lCase.mCount) << lCase.mArray;
        // A rejected array must not affect what follows it, so the next field has to be found and
        // read as usual.
        EXPECT_EQ(f->FieldReadIntField("After"), 4) << lCase.mArray;
    }
}

TEST(PqxFieldRead, BinaryBoolArraysReadAsZeroOrOne)
{
    std::vector<unsigned char> lBytes = PqxWriteFields(kPqxFieldEncodings[0], [](KPqxFile &w) {
        const bool lBools[] = {true, false, true};
        w.FieldWriteBegin("Flags");
        w.FieldWriteBoolArray(3, lBools);
        w.FieldWriteEnd();
    });
    // The literal is split because F is a hexadecimal digit: written together, \x05F would be one
    // escape. The seven bytes are the name's length, its five letters and the array code 'b'.
    static const char s_aName[] = "\x05" "Flagsb";
    const auto lAt = std::search(lBytes.begin(), lBytes.end(), s_aName, s_aName + 7);
    ASSERT_NE(lAt, lBytes.end());
    // The items start 12 bytes after the code, behind the header of the array.
    const size_t lItems = size_t(lAt - lBytes.begin()) + 7 + 12;
    // The stored byte is neither 0 nor 1, which the writer would not produce from a bool. Reading
    // has to turn it into 1.
    lBytes[lItems] = 0xFE;
    PqxOpenedFields f(std::move(lBytes));
    ASSERT_TRUE(f.IsOpen());
    ASSERT_TRUE(f->FieldReadBegin("Flags"));
    int n = 0;
    const bool *lFlags = f->FieldReadBoolArray(n);
    ASSERT_EQ(n, 3);
    // The bytes of the bools are copied out and compared as numbers. A comparison as bool could
    // take 0xFE for true and hide that it had not been changed to 1.
    unsigned char lStored[3];
    std::memcpy(lStored, lFlags, 3);
    EXPECT_EQ(std::vector<unsigned char>(lStored, lStored + 3), (std::vector<unsigned char>{1, 0, 1}));
}

TEST(PqxFieldRead, TimesAreUnitsOrSecondsByCodeAndVersion)
{
    const int64_t lUnits = 123456789012345;
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, [&](KPqxFile &w) {
            // The long holds time units directly. The doubles cover an ordinary value, NaN and
            // both directions beyond the range of 64-bit units.
            w.FieldWriteBegin("Times");
            w.FieldWriteLong(lUnits);
            w.FieldWriteDouble(1.5);
            w.FieldWriteDouble(std::numeric_limits<double>::quiet_NaN());
            w.FieldWriteDouble(1e300);
            w.FieldWriteDouble(-1e300);
            w.FieldWriteEnd();
        });
        ASSERT_TRUE(f.IsOpen());
        ASSERT_TRUE(f->FieldReadBegin("Times"));
        EXPECT_EQ(f->FieldReadTime().Get(), lUnits);
        if (lEncoding.mBinary) {
            // Any code but 'L' holds seconds, turned with saturation.
            EXPECT_EQ(f->FieldReadTime().Get(), KTime::kTicksPerSecond * 3 / 2);
            EXPECT_EQ(f->FieldReadTime().Get(), 0);
            EXPECT_EQ(f->FieldReadTime().Get(), kKTimeInfinite);
            EXPECT_EQ(f->FieldReadTime().Get(), kKTimeMinusInfinite);
        } else {
            // From version 2001 on, text holds units.
            EXPECT_EQ(f->FieldReadTime().Get(), 1);
        }
        f->FieldReadResetPosition();
        ASSERT_TRUE(f->FieldReadBegin("Times"));
        // A span takes two values in turn, start and stop, and each is converted by its own code.
        // In binary the start is therefore read as units and the stop as seconds.
        const KTimeSpan lSpan = f->FieldReadTimeSpan();
        EXPECT_EQ(lSpan.mStart.Get(), lUnits);
        EXPECT_EQ(lSpan.mStop.Get(), lEncoding.mBinary ? KTime::kTicksPerSecond * 3 / 2 : 1);
    }
    // Text before version 2001 holds seconds.
    const std::string lText = "; PQX 2.0.0 project file\nTimes: 1.5,nan,1e300\n";
    PqxOpenedFields f(std::vector<unsigned char>(lText.begin(), lText.end()));
    ASSERT_TRUE(f.IsOpen()) << f->GetLastErrorString();
    ASSERT_EQ(f->GetCurrentSectionVersion(), 2000);
    ASSERT_TRUE(f->FieldReadBegin("Times"));
    EXPECT_EQ(f->FieldReadTime().Get(), KTime::kTicksPerSecond * 3 / 2);
    EXPECT_EQ(f->FieldReadTime().Get(), 0);
    EXPECT_EQ(f->FieldReadTime().Get(), kKTimeInfinite);
}

} // namespace
} // namespace pqxsdk_2012_0::test
