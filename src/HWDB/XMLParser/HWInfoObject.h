#pragma once
// The base of every object of the hardware database: a persistent block
// object with properties and the common interface IHWInfo, which finds the
// data set it belongs to and looks up that data set's constants.
//
// Threads: main thread; GetDSRoot takes the object's own write lock.
#include "IHWInfo.h"

#include "BlockObject.h"
#include "QuorClass.h"
#include "QuorPropertyManager.h"

namespace Hwinfo_ns {

class THWInfo : public Bo_ns::IQuorClass,
                public Bo_ns::TBlockObject,
                public Bo_ns::TQuorPropertyManager,
                public IHWInfo
{
public:
    // Built with the empty class ID: the class registry's create functions
    // set the real one.
    explicit THWInfo(Bo_ns::IBlockObject* parent, quint32 id = 0);
    ~THWInfo() override;

    QString GetLabel() override;
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    Bo_ns::IBlockObject* GetBlockObject() override { return this; }
    Bo_ns::IQuorPropertyManager* AsPropertyManager() override { return this; }
    Bo_ns::IQuorPropertyManager* GetPropertyManager() override { return this; }
    Bo_ns::IQuorClass* AsQuorClass() override { return this; }
    QString Translate(const QString& text) override;
    TResourceValue GetConstByID(const quint32& id) override;
    TResourceValue GetConstByName(const QString& name) override;
    qint32 GetConstValue(const char16_t* name) override;
    TResourceValue GetValueByID(const quint32& id, quint32 flags) override;
    bool HasDefine(const QString& name) override;
    QString GetDefineName(const QString& nameSpace, qint32 value) override;
    IHWInfoDB* GetDB() override;
    IHWInfoRoot* GetDSRoot() override;
    bool SetParent(Bo_ns::IBlockObject* parent) override;

    // Writes nothing: a derived class states its layout here alone.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

protected:
    // A data set caches itself.
    void SetDSRootCache(IHWInfoRoot* root, Bo_ns::TBlockObject* object);

private:
    IHWInfoRoot* m_dsRoot = nullptr;
    Bo_ns::TBlockObjectHandle m_dsRootObject;
};

} // namespace Hwinfo_ns
