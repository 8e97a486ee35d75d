/*
 * Builds documentation trees by value. MakeEditorClassDoc puts the kind's root together from nodes
 * the caller hands in, while the two data functions supply ready-made nodes for its "data" branch.
 * Nothing is kept here: each call builds fresh nodes, and holding on to a finished tree is up to
 * the caller.
 */
#include "TQuorClassDocInfo.h"

TQuorClassDocInfo MakeEditorClassDoc(const QString& kind, const QString& description,
                                     std::vector<TQuorClassDocInfo> dataTypes, const QString& optionsText,
                                     std::vector<TQuorClassDocInfo> options)
{
    const QString seeElsewhere = QStringLiteral("Siehe ...");
    TQuorClassDocInfo root{kind, description, {}};
    // Both vectors are moved into their nodes, so dataTypes and options are spent after these two
    // pushes.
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

std::vector<TQuorClassDocInfo> NumericDataDoc()
{
    // The item-ID node comes first, then one per pair: {"byte", "BYTE"} gives the name "byte" and
    // a text with [BYTE].
    std::vector<TQuorClassDocInfo> types{ItemIDDataDoc()};
    const char16_t* const names[][2] = {{u"byte", u"BYTE"}, {u"char", u"CHAR"},  {u"word", u"WORD"},
                                        {u"short", u"SHORT"}, {u"uint", u"UINT"}, {u"int", u"INT"}};
    for (const auto& name : names)
        types.push_back({QString::fromUtf16(name[0]),
                         QStringLiteral("Property vom typ [%1] (@ref StaticTypes)").arg(QString::fromUtf16(name[1])),
                         {}});
    return types;
}
