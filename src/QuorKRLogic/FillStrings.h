#pragma once
// Fills a string list with objects (a combo box's or list box's items) from a
// list of named values: the names translated by the hardware database's
// language provider, each value plus an offset as the item's object.
#include <QString>
#include <QtGlobal>

#include <vector>

// An entry of a value list: its name (a translation key) and its value.
struct TNamedValue
{
    QString Name;
    qint32 Value = 0;
};

// The translation of a key by the hardware database's language provider (reached through the
// application's editor-container provider); the empty text without one.
QString TranslateHWText(const QString& key);

// Replaces the list's contents inside its update bracket, which is closed also when an exception
// passes: the first text with the first object when the text is not empty, then every entry.
// TList: BeginUpdate(), EndUpdate(), Clear() and AddObject(text, object).
template <class TList>
void FillStrings(TList& list, const std::vector<TNamedValue>& entries, qint32 offset, const QString& firstText,
                 quintptr firstObject)
{
    struct TBracket
    {
        TList& list;
        explicit TBracket(TList& l) : list(l) { list.BeginUpdate(); }
        ~TBracket() { list.EndUpdate(); }
    } bracket(list);
    list.Clear();
    if (!firstText.isEmpty())
        list.AddObject(firstText, firstObject);
    for (const TNamedValue& entry : entries)
        list.AddObject(TranslateHWText(entry.Name), quintptr(qintptr(entry.Value) + offset));
}
