#pragma once
// Entries and lists of entries that containers fill and editors show: a
// number, a second number, a caption and optionally an object held through one
// interface type, either borrowed or as an owned clone.
#include "QuorClass.h"
#include "QuorEditObject.h"

#include <QString>
#include <deque>
#include <typeinfo>

namespace Bo_ns {

// The type of an entry without object.
struct NO_TYPE
{
    quint32 placeholder;
};

namespace internal {
void TraceWrongInterface(const std::type_info &stored, const std::type_info &requested);
} // namespace internal

class TListObject
{
public:
    using ToClassFunc = IQuorClass *(*)(void *object);
    using FromClassFunc = void *(*)(IQuorClass *object);

    TListObject() = default;
    explicit TListObject(const QString &caption) : m_caption(caption) {}
    TListObject(qint32 value, const QString &caption, quint32 data = 0)
        : m_value(value), m_data(data), m_caption(caption)
    {
    }
    template <class T>
    TListObject(T *object, qint32 value, const QString &caption, quint32 data = 0)
        : m_value(value), m_data(data), m_caption(caption)
    {
        SetObject(object, false);
    }
    explicit TListObject(IQuorEditObject *editObject) { SetObject(editObject, false); }
    TListObject(IQuorEditObject *editObject, const TListObject *source, bool clone);
    TListObject(const TListObject &other);
    TListObject &operator=(const TListObject &other);
    ~TListObject() { ReleaseObject(); }

    // Replaces the object; with clone set the entry holds an owned clone, made
    // only when the object is a class that is also an edit object.
    template <class T> void SetObject(T *object, bool clone)
    {
        ReleaseObject();
        if (!object)
            return;
        Store(object, &toClass<T>, &fromClass<T>, typeid(T), clone);
    }

    // The object as the type it was stored with; null (and a diagnostic) for another type.
    template <class T> T *GetObject() const
    {
        if (!m_object)
            return nullptr;
        if (*m_type != typeid(T)) {
            internal::TraceWrongInterface(*m_type, typeid(T));
            return nullptr;
        }
        return static_cast<T *>(m_object);
    }
    IQuorEditObject *GetEditObject() const
    {
        return m_object && *m_type == typeid(IQuorEditObject) ? static_cast<IQuorEditObject *>(m_object) : nullptr;
    }
    bool IsType(const std::type_info &type) const { return *m_type == type; }
    const std::type_info &GetTypeInfo() const { return *m_type; }
    const void *GetObjectPointer() const { return m_object; }
    bool OwnsObject() const { return (m_flags & lofOwned) != 0; }

    const char16_t *GetCaption() const { return reinterpret_cast<const char16_t *>(m_caption.utf16()); }
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    qint32 GetValue() const { return m_value; }
    void SetValue(qint32 value) { m_value = value; }
    quint32 GetData() const { return m_data; }
    void SetData(quint32 data) { m_data = data; }

    // Deletes an owned clone; in every case the entry is left without object.
    void ReleaseObject();

    bool operator==(const TListObject &other) const
    {
        return m_value == other.m_value && m_data == other.m_data && m_object == other.m_object;
    }
    // Descending in value, caption (any case), data, object and address.
    bool operator<(const TListObject &other) const;

private:
    enum : quint8 { lofOwned = 0x01 };

    template <class T> static IQuorClass *toClass(void *object)
    {
        return dynamic_cast<IQuorClass *>(static_cast<T *>(object));
    }
    template <class T> static void *fromClass(IQuorClass *object) { return dynamic_cast<T *>(object); }

    void Store(void *object, ToClassFunc to, FromClassFunc from, const std::type_info &type, bool clone);
    void CopyFrom(const TListObject &other);

    qint32 m_value = 0;
    quint32 m_data = 0;
    QString m_caption;
    void *m_object = nullptr;
    ToClassFunc m_toClass = nullptr;
    FromClassFunc m_fromClass = nullptr;
    const std::type_info *m_type = &typeid(NO_TYPE);
    quint8 m_flags = 0;
};

class TObjectsList
{
public:
    using Entries = std::deque<TListObject>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    TObjectsList() = default;
    TObjectsList(void *ownerData, const QString &name) : m_name(name), m_ownerData(ownerData) {}
    TObjectsList(const TObjectsList &other);
    TObjectsList &operator=(const TObjectsList &other);
    ~TObjectsList();

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    TListObject &operator[](int index) { return m_entries[size_t(index)]; }
    const TListObject &operator[](int index) const { return m_entries[size_t(index)]; }
    TListObject &Back() { return m_entries.back(); }
    int Size() const { return int(m_entries.size()); }
    void Reserve(int) {}

    void Add(const TListObject &entry) { m_entries.push_back(entry); }
    iterator Erase(iterator it);
    void Clear();

    TListObject *FindByValue(qint32 value);
    quint8 CountValue(qint32 value) const;
    bool ContainsData(quint32 data) const;
    bool GetByValue(qint32 value, TListObject &entry) const;
    bool GetByData(quint32 data, TListObject &entry) const;
    bool ContainsCaption(const QString &text) const;
    bool ContainsObject(const void *object) const;
    bool Contains(const TListObject &entry) const;
    int IndexOfValue(qint32 value) const;
    int IndexOfValueData(qint32 value, quint32 data) const;
    int IndexOfObject(const void *object) const;
    bool ContainsEditObject(const IQuorEditObject *editObject) const;
    bool RemoveObject(const void *object);
    bool RemoveEditObject(const IQuorEditObject *editObject, bool release);
    void RemoveMatching(const TObjectsList &other);
    void RemoveAll(const TObjectsList &other);
    void ReleaseEditObjects();

    // "value:caption" and the separator for every entry, the last included.
    QString GetText(const QString &separator);
    void FromText(const QString &text);
    // Ascending by value compared as unsigned numbers.
    void Sort();

    QString GetName() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    void *GetOwnerData() const { return m_ownerData; }
    void SetOwnerData(void *data) { m_ownerData = data; }
    void *GetUserPointer() const { return m_userPointer; }
    void SetUserPointer(void *pointer) { m_userPointer = pointer; }
    int GetUserSetting() const { return m_userSetting; }
    void SetUserSetting(int setting) { m_userSetting = setting; }

    // The value of entries made by FromText from a piece that is no number.
    static constexpr qint32 CaptionOnlyValue = 0x7FFFFFFA;

private:
    Entries m_entries;
    QString m_text;
    QString m_name;
    void *m_ownerData = nullptr;
    void *m_userPointer = nullptr;
    int m_userSetting = 5;
};

// True when an entry's caption equals the caption (any case when asked).
struct ListObject_FindIF_Caption
{
    QString caption;
    bool caseInsensitive = false;
    bool operator()(const TListObject &entry) const
    {
        return entry.Caption().compare(caption, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    }
};

// Sort predicates offered to the users of a list.
// By the shown text of a named property of the entries' edit objects
// (case-sensitive, empty when there is none); descending swaps the operands.
struct ListObject_ByPropertyText
{
    QString propertyName;
    bool descending = false;
    bool operator()(const TListObject &a, const TListObject &b) const;
};

// By the index of the entries' values in a reference list; values not in it come last.
struct ListObject_ByReferenceOrder
{
    const TObjectsList *reference;
    bool operator()(const TListObject &a, const TListObject &b) const;
};

// By value, then data, both unsigned; a strict order, so sorting with it is defined.
struct ListObject_ByValueOrData
{
    bool operator()(const TListObject &a, const TListObject &b) const
    {
        if (a.GetValue() != b.GetValue())
            return quint32(a.GetValue()) < quint32(b.GetValue());
        return a.GetData() < b.GetData();
    }
};

// By the order numbers of the entries' item-ID providers' definitions (signed) when both entries
// hold a provider whose definition answers one; otherwise by value (unsigned).
struct ListObject_ByItemIDOrder
{
    bool operator()(const TListObject &a, const TListObject &b) const;
};

// The class ID of the class-wrapped list entry of the property editors.
const TQuorClassID *GetListObjectClassID();

} // namespace Bo_ns
