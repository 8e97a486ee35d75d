#pragma once
// The program's own clipboard of the object editors: Copy and Cut put edit objects into it,
// Paste takes them out. Not the operating system's clipboard. Main thread only.
#include <QString>
#include <QUuid>

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
class IQuorEditObject;
class TObjectsList;
} // namespace Bo_ns
class IQuorEditController;

class IQuorEditClipboard
{
public:
    virtual void Clear() = 0;
    virtual void Add(IQuorEditController* source, int32_t mode, Bo_ns::IQuorEditObject* object) = 0;
    virtual QUuid GetContentClassID() = 0;
    virtual uint32_t GetCount() = 0;
    virtual Bo_ns::IBlockObject* GetSourceContext() = 0;
    virtual QString GetDescription() = 0;
    virtual void GetObjects(Bo_ns::TObjectsList& list) = 0;
    virtual Bo_ns::TObjectsList* GetList() = 0;
    virtual int32_t GetMode() = 0;
    virtual void RemoveCutObjects(const Bo_ns::TObjectsList& keep) = 0;
    virtual void Changed() = 0;
    virtual uint32_t GetChangeCount() = 0;
    virtual void SetPasteRunning(bool on) = 0;
    virtual bool IsPasteRunning() = 0;
    virtual void SetTargetMark(Bo_ns::IBlockObject* target, uint8_t mark) = 0;
    virtual uint8_t GetTargetMark(Bo_ns::IBlockObject* target) = 0;

protected:
    ~IQuorEditClipboard() = default;
};
