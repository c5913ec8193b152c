// The "CHARACTER" section of files laid out before version 6: the characters with their
// inputs and control set plugs, their legacy solver parameters and their control sets.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxCharacterReading.h"
#include "readers/KPqxFieldBlocks.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"

#include <cmath>
#include <limits>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// A character of the section with the input it asked for.
struct LegacyCharacterInput
{
    // Points at the character the scene returned for its index; the entry does not own it.
    KPqxCharacter *mCharacter;
    int mType;
    // Counts among the scene's characters or its control set plugs, depending on mType. It starts
    // at -1, which names neither.
    int mIndex;
};

/// Whether the character would end up driving itself through the candidate's input chain.
bool InputLeadsBack(const KPqxCharacter *pCharacter, const KPqxCharacter *pCandidate, int pCharacterCount)
{
    // A chain without a loop visits each character once at most.
    const KPqxCharacter *lStep = pCandidate;
    // The bound ends the walk when the chain loops without passing through pCharacter. With two
    // characters A and B, where B is driven by A, asking whether A may take B visits B, then A,
    // and returns true in the second round.
    for (int i = 0; lStep && i <= pCharacterCount; ++i) {
        if (lStep == pCharacter)
            return true;
        // Only character inputs are followed. A control set input, or an input object that is no
        // character, ends the chain.
        lStep = lStep->GetInputType() == eCharacterInputCharacter ? KPqxCast<KPqxCharacter>(lStep->GetInputObject())
                                                                  : nullptr;
    }
    // A step still left after the bound means a loop further along the chain, which counts as
    // leading back as well.
    return lStep != nullptr;
}

/// The value truncated toward zero, held inside the integer range (NaN gives 0).
int TruncateToInt(double pValue)
{
    // NaN has to be caught first: fmax passes over a NaN and returns its other argument, so the
    // clamp below would yield the smallest integer instead of 0.
    if (std::isnan(pValue))
        return 0;
    constexpr double cMin = std::numeric_limits<int>::min();
    constexpr double cMax = std::numeric_limits<int>::max();
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::trunc(std::fmin(std::fmax(pValue, cMin), cMax)));
}

EPqxType TypeOf(const KPqxProperty &pProperty)
{
    return pProperty.GetPropertyDataType().GetType();
}

// Converts the file's double to the property's own type before setting it; properties of types not
// listed stay as they are. pComponent matters to the three-component case alone.
void SetParameterValue(KPqxProperty &pProperty, double pValue, int pComponent)
{
    switch (TypeOf(pProperty)) {
    case ePqxInt:
    case ePqxEnum: {
        const int lValue = TruncateToInt(pValue);
        pProperty.Set(&lValue, TypeOf(pProperty));
        break;
    }
    case ePqxBool: {
        // Only values above zero switch the property on: 0.5 gives true, 0 and -1 give false.
        const bool lValue = pValue > 0.0;
        pProperty.Set(&lValue, ePqxBool);
        break;
    }
    case ePqxDouble:
        pProperty.Set(&pValue, ePqxDouble);
        break;
    case ePqxDouble3: {
        // The present vector is fetched first so that the other two components survive, since one
        // record carries one component. Component 1 with the value 7 turns (1, 2, 3) into (1, 7,
        // 3).
        pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
        if (pComponent >= 0 && pComponent < 3)
            lValue[pComponent] = pValue;
        pProperty.Set(&lValue, ePqxDouble3);
        break;
    }
    default:
        break;
    }
}

void SetParameterMode(KPqxProperty &pProperty, int pMode)
{
    if (TypeOf(pProperty) == ePqxBool) {
        // Mode 1 alone means true; 0 and 2 both give false.
        const bool lValue = pMode == 1;
        pProperty.Set(&lValue, ePqxBool);
    } else if (TypeOf(pProperty) == ePqxEnum) {
        pProperty.Set(&pMode, ePqxEnum);
    }
}

} // namespace

// Works in two passes. The first creates and reads the characters and notes the input each asked
// for; the second connects the inputs, because an index may name a character that stands later in
// the file.
void KPqxReaderNative5::ReadCharacterSection(KPqxScene *pScene)
{
    if (!mFile || !pScene || !mFile->IsBeforeVersion6())
        return;
    KPqxFile &lFile = *mFile;
    std::vector<LegacyCharacterInput> lRead;
    int lUnnamed = 0;
    while (lFile.FieldReadBegin("CHARACTER")) {
        KPqxFieldBlocks::InBlock(lFile, [&] {
            KString lName;
            if (lFile.FieldGetInstanceCount("CONSTRAINT") > 0) {
                lName = KPqxObject::StripPrefix(lFile.FieldReadStringField("CONSTRAINT", ""));
            } else {
                // The first character without a CONSTRAINT field becomes "Character", the next
                // "Character1", then "Character2". Named characters do not advance the count.
                lName = lUnnamed == 0 ? KString("Character") : KString("Character") + lUnnamed;
                ++lUnnamed;
            }
            const int lIndex = pScene->CreateCharacter(lName.BufferConst());
            // When creation fails, the return below leaves only the lambda, so the field is still
            // closed and the loop goes on to the next CHARACTER.
            KPqxCharacter *lCharacter = lIndex < 0 ? nullptr : pScene->GetCharacter(lIndex);
            if (!lCharacter)
                return;
            LegacyCharacterInput lEntry{lCharacter, 0, -1};
            ReadCharacter(lCharacter, lEntry.mType, lEntry.mIndex);
            lRead.push_back(lEntry);
        });
        lFile.FieldReadEnd();
    }
    for (LegacyCharacterInput &lEntry : lRead) {
        KPqxCharacter &lCharacter = *lEntry.mCharacter;
        if (lCharacter.GetControlSet().GetType() != 0) {
            // A character called "Hero" gets a plug called "Hero_Ctrl".
            const KString lPlugName = lCharacter.GetNameString() + "_Ctrl";
            lEntry.mIndex = pScene->CreateControlSetPlug(lPlugName.BufferConst());
            lCharacter.GetControlSet().ToPlug(pScene->GetControlSetPlug(lEntry.mIndex));
        }
        if (lEntry.mType == eCharacterInputCharacter) {
            // The index comes from the file, so it is held against the scene's count before use.
            // An index out of range leaves the character without this input.
            const int lCount = pScene->GetCharacterCount();
            KPqxCharacter *lInput = lEntry.mIndex >= 0 && lEntry.mIndex < lCount ? pScene->GetCharacter(lEntry.mIndex)
                                                                                 : nullptr;
            // A character never drives itself, directly or through a chain of inputs.
            if (lInput && !InputLeadsBack(&lCharacter, lInput, lCount))
                lCharacter.SetInput(eCharacterInputCharacter, lInput);
        } else if (lEntry.mType == eCharacterInputControlSet) {
            // The plug count is asked for in each round because this loop itself adds plugs.
            const bool lInRange = lEntry.mIndex >= 0 && lEntry.mIndex < pScene->GetControlSetPlugCount();
            if (KPqxControlSetPlug *lPlug = lInRange ? pScene->GetControlSetPlug(lEntry.mIndex) : nullptr)
                lCharacter.SetInput(eCharacterInputControlSet, lPlug);
        }
    }
}

// Applies each PARAM record to up to two properties of the character, one for its value and one
// for its mode, whose names FindParameterByName supplies. A record with an unknown name is
// skipped, and the loop goes on.
void KPqxReaderNative5::ReadCharacterFilterSet(KPqxCharacter *pCharacter)
{
    if (!mFile || !pCharacter)
        return;
    KPqxFile &lFile = *mFile;
    while (lFile.FieldReadBegin("PARAM")) {
        KPqxFieldBlocks::InBlock(lFile, [&] {
            const KString lName = lFile.FieldReadStringField("NAME", "PARAM");
            const int lMode = lFile.FieldReadIntField("MODE", 0);
            const double lValue = lFile.FieldReadDoubleField("VALUE", 0.0);
            // VALUE0 wins where it is present and VALUE stands in where it is not: VALUE 10 with
            // VALUE0 4 applies 4, VALUE 10 alone applies 10.
            const double lApplied = lFile.FieldReadDoubleField("VALUE0", lValue);
            const double lMin = lFile.FieldReadDoubleField("MIN", 0.0);
            const double lMax = lFile.FieldReadDoubleField("MAX", 0.0);
            const char *lValueName = nullptr;
            const char *lModeName = nullptr;
            int lKind = 0;
            int lComponent = 0;
            if (!KPqxCharacter::FindParameterByName(lName.BufferConst(), lValueName, lModeName, lKind, lComponent))
                return;
            // A parameter may lack a value name or a mode name. The empty property then fails
            // IsValid, just like a name the character does not have, and that half is left out.
            if (KPqxProperty lProperty = lValueName ? pCharacter->FindProperty(lValueName) : KPqxProperty();
                lProperty.IsValid()) {
                SetParameterValue(lProperty, lApplied, lComponent);
                lProperty.SetLimits(lMin, lMax);
            }
            if (KPqxProperty lProperty = lModeName ? pCharacter->FindProperty(lModeName) : KPqxProperty();
                lProperty.IsValid())
                SetParameterMode(lProperty, lMode);
        });
        lFile.FieldReadEnd();
    }
}

} // namespace pqxsdk_2012_0
