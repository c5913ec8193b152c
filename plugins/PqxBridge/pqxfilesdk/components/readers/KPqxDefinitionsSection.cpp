/*
 * Walks the nested "Definitions" field in two ways: one pass only tallies the declared types, the
 * other offers each type name to a callback and can turn its property templates into class
 * templates. Both move the one read position of the file, so each field or block that was entered
 * is ended before the next sibling is looked for. GatherStatistics opens and closes the main
 * section itself, while ReadObjectTypes works in a section that is open already.
 */
#include "readers/KPqxDefinitionsSection.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxClassTemplates.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxStatistics.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0::KPqxDefinitionsSection {
namespace {

/// Reads the "PropertyTemplate" blocks of the current "ObjectType" block.
void ReadTemplates(KPqxFile &pFile, KPqxSdkManager &pManager, KPqxClassTemplateMap &pTemplates,
                   const std::function<void(KPqxObject *)> &pReadProperties)
{
    while (pFile.FieldReadBegin("PropertyTemplate")) {
        const KString lClassName = pFile.FieldReadString();
        if (KPqxModelFields::EnterFieldBlock(pFile)) {
            // A class name the manager does not know leaves lTemplate null; the block is still
            // ended below, so the loop goes on with the next template.
            const KPqxClassId lClass = pManager.FindClass(lClassName);
            if (KPqxObject *lTemplate =
                    lClass.IsValid() ? KPqxClassTemplates::CreateTemplate(pManager, lClass) : nullptr) {
                pReadProperties(lTemplate);
                KPqxClassTemplates::Adopt(pTemplates, lTemplate, true);
            }
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
    }
}

} // namespace

bool GatherStatistics(KPqxFile &pFile, KPqxStatistics &pStatistics)
{
    if (!pFile.ProjectOpenMainSection())
        return false;
    if (pFile.FieldReadBegin("Definitions")) {
        if (KPqxModelFields::EnterFieldBlock(pFile)) {
            pFile.FieldReadIntField("Version", 0);
            while (pFile.FieldReadBegin("ObjectType")) {
                const KString lName = pFile.FieldReadString();
                if (KPqxModelFields::EnterFieldBlock(pFile)) {
                    // A type whose block lacks "Count" is added with 0, while a type without a
                    // block is not added.
                    pStatistics.AddItem(lName, std::max(0, pFile.FieldReadIntField("Count", 0)));
                    pFile.FieldReadBlockEnd();
                }
                pFile.FieldReadEnd();
            }
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
    }
    pFile.FieldReadResetPosition();
    pFile.ProjectCloseSection();
    return true;
}

void ReadObjectTypes(KPqxFile &pFile, const std::function<bool(const KString &)> &pAcceptType, KPqxSdkManager *pManager,
                     KPqxClassTemplateMap *pTemplates, const std::function<void(KPqxObject *)> &pReadProperties)
{
    if (!pFile.FieldReadBegin("Definitions"))
        return;
    if (KPqxModelFields::EnterFieldBlock(pFile)) {
        // Names are offered even when one of the three is missing; only the blocks are then left
        // alone.
        const bool lWithTemplates = pManager && pTemplates && pReadProperties;
        if (lWithTemplates)
            pFile.FieldReadIntField("Version", 0);
        while (pFile.FieldReadBegin("ObjectType")) {
            const KString lName = pFile.FieldReadString();
            // The order of the tests matters: pAcceptType has to run for each type, with or
            // without templates, and the block is entered last because only this branch ends it.
            if (pAcceptType(lName) && lWithTemplates && KPqxModelFields::EnterFieldBlock(pFile)) {
                ReadTemplates(pFile, *pManager, *pTemplates, pReadProperties);
                pFile.FieldReadBlockEnd();
            }
            pFile.FieldReadEnd();
        }
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
}

KString RenamedType(const char *pType)
{
    // The comparison minds case, so "character" stays as it is. The fallback to empty text is for
    // strcmp, which must not get null.
    return std::strcmp(pType ? pType : "", "Character") == 0 ? KString("Constraint") : KString(pType);
}

} // namespace pqxsdk_2012_0::KPqxDefinitionsSection
