#pragma once
// A named logic of a virtual mixer that other objects reference by an item
// ID of the schema "Combined Logic" (references of type "KR5_COMBILOGIC").
// It lives in the mixer's vector "&CombinedLogics" and carries only its label
// and its ID. Main thread only.
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRObject.h"
#include "VirtualMixerVirtualChild.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class ICombinedLogic
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~ICombinedLogic() = default;
};

class TCombinedLogic : public TKRObject,
                       public ICombinedLogic,
                       public TMixerStoredChild,
                       public Bo_ns::IItemIDProviding
{
public:
    // {F81437FA-7FB0-480B-9E93-98378418B980}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 32 "Combined Logic".
    static const Bo_ns::TObjectIDSchema& Schema();

    // The parent is the mixer's vector of combined logics.
    explicit TCombinedLogic(Bo_ns::IBlockObject* parent);
    ~TCombinedLogic() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("CL"); }
    // Takes a new ID of the schema.
    void InitNew() override;
    // Gives the ID back.
    void BeforeDelete() override;

    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;


protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCombinedLogic"); }
    // The number of the owning virtual mixer; the key cannot be set; the mixer is the vector's parent.
    Bo_ns::IBlockObject* StoredObject() override { return this; }

private:

    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns
