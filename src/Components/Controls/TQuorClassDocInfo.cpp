#include "TQuorClassDocInfo.h"

TQuorClassDocInfo MakeEditorClassDoc(const QString& kind, const QString& description,
                                     std::vector<TQuorClassDocInfo> dataTypes, const QString& optionsText,
                                     std::vector<TQuorClassDocInfo> options)
{
    const QString seeElsewhere = QStringLiteral("Siehe ...");
    TQuorClassDocInfo root{kind, description, {}};
    root.Children.push_back({QStringLiteral("data"), QStringLiteral("Folgende Typen werden unterstützt"),
                             std::move(dataTypes)});
    root.Children.push_back({QStringLiteral("options"), optionsText, std::move(options)});
    for (const char16_t* name : {u"enabled", u"visible", u"align", u"margins"})
        root.Children.push_back({QString::fromUtf16(name), seeElsewhere, {}});
    return root;
}

TQuorClassDocInfo ItemIDDataDoc()
{
    return {QStringLiteral("ItemID"),
            QStringLiteral("Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit "
                           "ItemID abgebildet werden."),
            {}};
}
