#pragma once
// A definition provider whose classes' GUI frames are written by the test: each control is a
// definition record of the database's own kind with the values the test gives it.
#include "XMLGUIControlDef.h"

#include "IQuorXMLDefinitionProvider.h"
#include "ListObject.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace ectest {

// One control of a written frame: its list value (what "Parent" names), its kind and caption,
// its bound property, "EDHash", the list value of its group (0: the root) and "ChildID".
struct TFakeControl
{
    quint32 listValue;
    const char* control;
    const char* label;
    const char* property;
    quint32 edHash;
    quint32 parent = 0;
    quint32 childID = 0;
    quint32 uniqueID = 0;
};

class TFakeDefinitions : public Bo_ns::IQuorXMLDefinitionProvider
{
public:
    virtual ~TFakeDefinitions() = default;

    // Writes the frame of the class (names in any case) and gives it the key.
    void AddFrame(const QString& className, const QString& frameType, quint32 key,
                  std::initializer_list<TFakeControl> controls)
    {
        Frame& frame = m_frames[Name(className, frameType)];
        frame.key = key;
        for (const TFakeControl& c : controls) {
            auto definition = std::make_unique<Hwinfo_ns::TXMLGUIControlDef>(nullptr);
            definition->SetPropText(QStringLiteral("Control"), QString::fromLatin1(c.control));
            definition->SetPropText(QStringLiteral("Label"), QString::fromUtf8(c.label));
            definition->SetPropText(QStringLiteral("Property"), QString::fromLatin1(c.property));
            definition->SetPropUInt32(QStringLiteral("EDHash"), c.edHash);
            definition->SetPropUInt32(QStringLiteral("Parent"), c.parent);
            definition->SetPropUInt32(QStringLiteral("ChildID"), c.childID);
            definition->SetPropUInt32(QStringLiteral("UniqueID"), c.uniqueID ? c.uniqueID : c.listValue);
            definition->SetPropInt8(QStringLiteral("Align"), 1);
            frame.controls.push_back({c.listValue, std::move(definition)});
        }
    }
    Hwinfo_ns::TXMLGUIControlDef* Definition(const QString& className, const QString& frameType, size_t index)
    {
        return m_frames[Name(className, frameType)].controls.at(index).second.get();
    }
    int ListCalls() const { return m_listCalls; }

    Bo_ns::IXMLClass* GetXMLClass(const QString&) override { return nullptr; }
    Bo_ns::TGlobalDefBuffer* GetXMLClassCache() override { return nullptr; }
    int ListXMLClassItems(const QString& className, const QString& frameName, Bo_ns::TObjectsList* list) override
    {
        ++m_listCalls;
        const auto found = m_frames.find(Name(className, frameName));
        if (found != m_frames.end() && list)
            for (const auto& [value, definition] : found->second.controls)
                list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQuorClass*>(definition.get()), qint32(value),
                                             QString()));
        return list ? int(list->Size()) : 0;
    }
    quint32 GetXMLClassValue(const QString& className, const QString& frameName) override
    {
        const auto found = m_frames.find(Name(className, frameName));
        return found != m_frames.end() ? found->second.key : 0;
    }
    QString GetXMLClassText(const QString&, const QString& frameName) override { return frameName; }

private:
    struct Frame
    {
        quint32 key = 0;
        std::vector<std::pair<quint32, std::unique_ptr<Hwinfo_ns::TXMLGUIControlDef>>> controls;
    };
    static QString Name(const QString& className, const QString& frameType)
    {
        return className.toUpper() + u'|' + frameType.toUpper();
    }
    std::map<QString, Frame> m_frames;
    int m_listCalls = 0;
};

} // namespace ectest
