#pragma once
// Stand-in for the file database of the communication client and installer
// (subsystem 17) until it is built: the file database a project object keeps
// its resource files in, one item per file. Its items are project data, so it
// is built into QuorKRData.
#include "GlobalDataStandin.h"

#include "BOVector.h"

namespace Bo_ns {
class IItemRegister;
}

namespace Krd_ns {

class TQuorFileDBManager : public Bo_ns::TBOVector<TKRFileRessourceInfo, 0, 0>
{
public:
    // {99AE2E8A-8172-4EC0-856C-F4697978D1D1}, registered as "Filedb::TQuorFileDBManager".
    static const Bo_ns::TQuorClassID* ClassID()
    {
        static const Bo_ns::TQuorClassID id{0x99AE2E8A, 0x8172, 0x4EC0, 0x85, 0x6C, 0xF4, 0x69, 0x79, 0x78, 0xD1, 0xD1};
        return &id;
    }
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*&)
    {
        return new TQuorFileDBManager(parent, 0, nullptr, nullptr);
    }

    TQuorFileDBManager(Bo_ns::IBlockObject* parent, quint32 id, Bo_ns::IItemRegister* reg, const Bo_ns::TQuorClassID* classID)
        : TBOVector(parent, id, u"FileItem", 0), m_register(reg), m_classID(classID)
    {
    }

    // A new item labelled with the name under the lowest free ID from 1.
    TKRFileRessourceInfo* CreateItem(const QString& name)
    {
        quint32 id = 1;
        while (TBOBaseVector::GetByID(id))
            ++id;
        auto* item = dynamic_cast<TKRFileRessourceInfo*>(NewElement());
        if (!item)
            return nullptr;
        item->SetID(id, Bo_ns::sidNormal);
        item->GetLabelValue()->SetText(name);
        InsertElem(Bo_ns::BO_END_POS, item, true);
        return item;
    }
    bool RemoveItem(quint32 id)
    {
        Bo_ns::IBlockObject* item = TBOBaseVector::GetByID(id);
        if (!item)
            return false;
        Delete(item);
        return true;
    }
    quint32 GetItemCount() { return Size(); }
    TKRFileRessourceInfo* GetItem(quint32 index) { return (*this)[index]; }
    TKRFileRessourceInfo* FindItem(quint32 id) { return dynamic_cast<TKRFileRessourceInfo*>(TBOBaseVector::GetByID(id)); }
    Bo_ns::IItemRegister* GetItemRegister() const { return m_register; }
    const Bo_ns::TQuorClassID* GetDBClassID() const { return m_classID; }

private:
    Bo_ns::IItemRegister* m_register;
    const Bo_ns::TQuorClassID* m_classID;
};

} // namespace Krd_ns
