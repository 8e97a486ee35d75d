#pragma once
// The process-wide registry that ties the block-object trees together: the
// registered roots by sibling ID, and for every object that automatic
// references resolve to, the set of those references. Main thread only.
#include "QuorClassID.h"

#include <QString>
#include <QtGlobal>

namespace Bo_ns {

class IBlockObject;
class IUIDAuto;

class IQuorDataObjects
{
public:
    virtual bool RegisterReference(IUIDAuto* reference, bool add) = 0;
    virtual bool ObjectDestroyed(IBlockObject* object) = 0;
    virtual bool ReleaseReferences(IBlockObject* object) = 0;
    virtual bool ObjectCreated(bool count) = 0;
    virtual int RootIDChanged(IBlockObject* root, quint32 oldID, quint32 newID) = 0;
    virtual quint32 GetReferencedCount() = 0;
    virtual bool RegisterRoot(IBlockObject* root, bool add) = 0;
    virtual QString GetStatistics() = 0;
    // The ancestor (or the object itself) of the class with the ID, or any
    // ID when id is -1; found is written only on success.
    virtual bool FindObject(const TQuorClassID& classID, IBlockObject* object, IBlockObject*& found,
                            qint32 id) = 0;

protected:
    ~IQuorDataObjects() = default;
};

// Set while the provider exists; code that uses it does nothing while null.
extern IQuorDataObjects* QuorDataObjects;

bool InitDataObjectsProvider();
bool DeinitDataObjectsProvider();

} // namespace Bo_ns
