#pragma once
// One node of an editor kind's documentation tree: a name, a text and the child nodes. The
// trees are built once, on the first call of their kind's documentation function, and live
// until the program ends.
#include <QString>

#include <vector>

struct TQuorClassDocInfo
{
    QString Name;
    QString Text;
    std::vector<TQuorClassDocInfo> Children;
};

// The tree every editor kind shares: the kind with its description, then "data" with the
// accepted types, "options" with the kind's options (optionsText over them), and "enabled",
// "visible", "align" and "margins" referring elsewhere.
TQuorClassDocInfo MakeEditorClassDoc(const QString& kind, const QString& description,
                                     std::vector<TQuorClassDocInfo> dataTypes, const QString& optionsText,
                                     std::vector<TQuorClassDocInfo> options);
// The "data" node of the kinds that take item-ID references.
TQuorClassDocInfo ItemIDDataDoc();
// The "data" nodes of the kinds that take item-ID references and whole numbers of 8, 16 and 32 bits.
std::vector<TQuorClassDocInfo> NumericDataDoc();
