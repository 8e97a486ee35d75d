#pragma once
// The XML block format: the same object code that writes the binary formats
// writes a tree as a UTF-16 XML document ("QUOR" root, one element per block
// with a "BlockInfo" first child, one element per value) and reads it back.
//
// Input is untrusted: a document type declaration is refused, so no entity
// of any kind is ever expanded or fetched.
//
// Threads: a filter tree is used by one thread at a time.

#include "BlockFilterBase.h"

#include <QDomDocument>
#include <QDomElement>

#include <memory>

namespace Bo_ns {

class TXMLFilter : public TBlockFilterBase
{
public:
    TXMLFilter(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version);
    TXMLFilter(const QString& fileName, quint32 flags, const TBlockFilterVersion* version);
    // A sub-filter of one block; it starts at the parent's current node.
    explicit TXMLFilter(TBlockFilter* parent);
    ~TXMLFilter() override;

    QString GetFilterName() const override { return QStringLiteral("TXMLFilter"); }
    qint16 Read(TBFName name, IBlockObject* object) override;
    qint16 Write(TBFName name, IBlockObject* object) override;

    qint16 DoIOValue(TBFName name, IBlockValue* value, const void* cellKey = nullptr) override;
    qint16 DoIOUInt8(TBFName name, quint8& value) override;
    qint16 DoIOUInt16(TBFName name, quint16& value) override;
    qint16 DoIOUInt32(TBFName name, quint32& value) override;
    qint16 DoIOInt8(TBFName name, qint8& value) override;
    qint16 DoIOWChar(TBFName name, char16_t& value) override;
    qint16 DoIOInt16(TBFName name, qint16& value) override;
    qint16 DoIOInt32(TBFName name, qint32& value) override;
    qint16 DoIOInt64(TBFName name, qint64& value) override;
    qint16 DoIODouble(TBFName name, double& value) override;
    qint16 DoIOBool(TBFName name, bool& value) override;
    qint16 DoIOStream(TBFName name, QIODevice* stream) override;
    qint16 DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id) override;

    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    qint32 EndSubBlock(TBlockFilter*& sub, quint32 options) override;
    // A new list starts before its first element.
    void BeginList() override;
    // Whether the current element holds a block with this ID in its BlockInfo.
    bool FindBlock(quint32 id) override;

    // The "BlockInfo" of the block this sub-filter stands for.
    virtual void DoIOBlockInfo(TBFName name, quint32& id, quint32& options);
    // Forgets the block name and the current object before the filter goes back to the cache.
    virtual void ResetBlock();

    // Adds the stylesheet processing instruction when writing.
    void SetStylesheet(bool on) { m_stylesheet = on; }
    bool GetStylesheet() const { return m_stylesheet; }

    QDomElement GetCurrentNode() const { return m_currentNode; }

    // The integer forms a reader accepts: optional blanks and sign, then a
    // decimal number or a hexadecimal one after "0x", "0X", "x", "X" or "$".
    // False (and value untouched) for anything else or out of 64 bits.
    static bool ParseInteger(const QString& text, quint64& value);
    // "0x" and `digits` hexadecimal digits, lower case unless upperCase.
    static QString HexText(quint64 value, int digits, bool upperCase = false);
    // The C-locale text of a double that reads back as the same value: the
    // 15-significant-digit form where that is exact, else the shortest longer one.
    static QString DoubleText(double value);
    // Characters XML 1.0 cannot carry at all (most control characters) become "?".
    // Everything else is kept and escaped by the writer: narrowing to the block
    // formats' printable set would lose text a project carries.
    static QString XMLSafeText(const QString& text);

private:
    QDomElement FindChild(const QDomElement& parent, TBFName name, bool idGiven);
    // The text of a value's element; false when it is missing. The server's revision names the
    // value as the filter's current value name until EndValue.
    bool ReadText(TBFName name, QString& text);
    void EndValue();
    void WriteText(TBFName name, const QString& text);
    template <class T> qint16 DoIOInteger(TBFName name, T& value, int digits);
    // Loads the document from the stream; false with a failure state set.
    bool LoadDocument();
    bool SaveDocument();

    bool m_stylesheet = false;
    std::unique_ptr<QDomDocument> m_document; // only in the top filter, during Read or Write
    QDomElement m_currentNode;
    QDomElement m_savedParentNode;
    QDomElement m_listCursor;
};

} // namespace Bo_ns
