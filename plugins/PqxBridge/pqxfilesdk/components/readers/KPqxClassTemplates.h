#pragma once
/// \file KPqxClassTemplates.h
/// The class templates of a read: one template object per class, holding the
/// default values and flags the file's Definitions section gives that class,
/// copied onto every new object of exactly that class. The map owns its
/// template objects, which belong to no document and are absent from the
/// manager's object lists.

#include "core/objects/KPqxClassId.h"
#include "readers/KPqxReaderNative7Data.h"

#include <memory>
#include <unordered_map>

namespace pqxsdk_2012_0 {

class KPqxProperty;

namespace KPqxClassTemplates {

/// A new template object of the class, named class name + "_TemplateObject",
/// taken out of the manager's object lists; null when the class makes none.
KPqxObject *CreateTemplate(KPqxSdkManager &pManager, const KPqxClassId &pClass);
/// Keeps the template of a class that has none yet; otherwise (or when it was
/// not read) destroys it. True when kept.
bool Adopt(KPqxClassTemplateMap &pMap, KPqxObject *pTemplate, bool pRead);
/// Destroys every template in key order and empties the map.
void Destroy(KPqxClassTemplateMap &pMap);
/// Whether any of the 16 flag bits is set on the property itself rather than
/// inherited.
bool HasLocalFlags(const KPqxProperty &pProperty);
/// The steps of applying each template, worked out once per template (its properties that
/// hold a value or flag bits of their own, with their names and their parents') and kept only
/// while an Objects section is read, during which no template changes.
class Plans
{
public:
    Plans();
    ~Plans();
    Plans(const Plans &) = delete;
    Plans &operator=(const Plans &) = delete;
    /// Keeps steps from now on, starting with none; `Stop` forgets them and keeps no more.
    void Start();
    void Stop();
    bool IsActive() const { return mActive; }

private:
    friend bool Apply(const KPqxClassTemplateMap &, KPqxObject *, Plans *);
    struct Steps;
    std::unordered_map<const KPqxObject *, std::unique_ptr<Steps>> mSteps;
    bool mActive = false;
};

/// Copies the template of the object's run-time class onto it: each template
/// value into a property that holds no value of its own, each flag bit set on
/// the template's property into a property that does not set that bit itself,
/// and properties only the template has below the same parent. False when the
/// class has no template (or for a null object). With active plans, the
/// template's steps are worked out at its first use and then reused.
bool Apply(const KPqxClassTemplateMap &pMap, KPqxObject *pObject, Plans *pPlans = nullptr);

} // namespace KPqxClassTemplates

} // namespace pqxsdk_2012_0
