#include "XMLPropDef.h"

#include "IQuorPropertyManager.h"
#include "QuorClassBroker.h"

#include <atomic>

namespace Bo_ns {

namespace {
std::atomic<int> g_propDefs{0};
}

TXMLPropDef::TXMLPropDef()
{
    ++g_propDefs;
}

TXMLPropDef::TXMLPropDef(IQuorPropertyManager* source, quint32 uniqueID) : TXMLPropDef()
{
    PropertyManager = source;
    UniqueID = uniqueID;
    if (!source)
        return;
    const auto text = [source](const char* name) {
        return source->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    };
    Name = text("Name").toUpper();
    Condition = text("Condition").toUpper();
    Storage = text("Storage").toUpper();
    AfterInit = text("AfterInit");
    BeforeChange = text("BeforeChange");
    AfterChange = text("AfterChange");
    if (TQuorClassBroker* broker = GetQuorClassBroker())
        DataType = broker->GetDataTypeDef(text("DataType"));
    Flags = quint16(source->GetPropUInt32(QStringLiteral("Flags")));
    Index = quint16(source->GetPropUInt32(QStringLiteral("Index")));
    if (!Storage.isEmpty()) {
        Offset = source->GetPropUInt32(QStringLiteral("Offset"));
        Size = source->GetPropUInt32(QStringLiteral("Size"));
    }
}

TXMLPropDef::~TXMLPropDef()
{
    --g_propDefs;
}

int TXMLPropDef::InstanceCount()
{
    return g_propDefs.load();
}

} // namespace Bo_ns
