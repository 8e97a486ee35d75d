#pragma once
// What the object editors show and edit: data objects, containers, IDs, list
// entries and the controllers themselves.
#include <QString>

namespace Bo_ns {

class IQuorClass;

class IQuorEditObject
{
public:
    virtual QString GetName() const = 0;
    virtual QString GetDisplayName() const = 0;
    virtual bool SetName(const QString &name) = 0;
    // Takes over the content of another edit object of its own class; answers what it took.
    virtual int AssignEditObject(IQuorEditObject *other) = 0;
    virtual void ReleaseEditObject(IQuorEditObject *other) = 0;
    virtual void *GetEditData() const = 0;
    virtual bool IsSame(const IQuorEditObject *other) const = 0;
    virtual quint32 GetEditObjectFlags() const = 0;
    virtual void *GetEditObjectOwner() const = 0;
    virtual IQuorEditObject *GetEditObjectParent() const = 0;
    virtual IQuorClass *GetEditObjectClass() const = 0;
    virtual quint32 GetEditObjectTag() const = 0;
    virtual void BeginEditObject() = 0;
    virtual void EndEditObject() = 0;

protected:
    ~IQuorEditObject() = default;
};

// The default edit object that classes derive from and partly override.
class TQuorEditObject : public IQuorEditObject
{
public:
    TQuorEditObject() = default;
    // A copy starts without edit data.
    TQuorEditObject(const TQuorEditObject &) : IQuorEditObject() {}
    TQuorEditObject &operator=(const TQuorEditObject &) { return *this; }
    virtual ~TQuorEditObject() = default;

    QString GetDisplayName() const override { return GetName(); }
    // Data objects take nothing over from another edit object.
    int AssignEditObject(IQuorEditObject *) override { return 0; }
    void *GetEditData() const override { return m_editData; }
    bool IsSame(const IQuorEditObject *other) const override { return other && other == this; }
    quint32 GetEditObjectFlags() const override { return 0; }
    void *GetEditObjectOwner() const override { return nullptr; }
    IQuorEditObject *GetEditObjectParent() const override { return nullptr; }
    IQuorClass *GetEditObjectClass() const override { return nullptr; }
    quint32 GetEditObjectTag() const override { return 0; }
    void BeginEditObject() override {}
    void EndEditObject() override {}

protected:
    void *m_editData = nullptr;
};

} // namespace Bo_ns
