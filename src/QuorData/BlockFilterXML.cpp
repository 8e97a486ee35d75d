/*
 * Maps the filter operations onto a DOM tree, with m_currentNode as the element that values and
 * blocks are written to or looked up in. Read loads the whole document first and Write saves it
 * last; between the two, both run the stream header and then DoIONamedBO on the root object. For
 * each block BeginSubBlock steps into the block's element and makes a sub-filter there, the object
 * streams itself through that sub-filter, and EndSubBlock collects its count, messages and state
 * and steps back. Failures travel as IO states, so calls after a failure still run but find or
 * write nothing.
 */
#include "BlockFilterXML.h"

#include "IQuorApp.h"
#include "BBaseContainer.h"
#include "BlockFilterCache.h"
#include "BlockMsg.h"
#include "BlockValue.h"
#include "IBlockObject.h"
#include "QuorDataTrace.h"
#include "StringUtils.h"
#include "TBAutoLock.h"
#include "TQuorSyncObject.h"

#include <QDomProcessingInstruction>
#include <QIODevice>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace Bo_ns {

namespace {

using TXMLFilterCache = TBlockFilterCache<TXMLFilter, 64>;

constexpr const char* LockSite = "QuorData/BlockFilterXML";


QString NameText(TBFName name)
{
    return name ? QString::fromUtf16(name) : QString();
}

// An element name must not be empty nor start with a digit, or the document
// could not be read again.
bool IsUsableElementName(const QString& name)
{
    return !name.isEmpty() && !name.at(0).isDigit();
}

// Exactly the four characters XML counts as white space. A no-break space is not among them, so
// text made of those is written as ordinary text.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

int DigitValue(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    // The base check also rejects letters in decimal text: 'a' gives 10, which is not below 10, so
    // the result is -1.
    return v < base ? v : -1;
}

// Values give their texts for a running program only while an application object exists.
bool AppTextFlag()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    return app && app->GetQuorMode() >= 0;
}

} // namespace

TXMLFilter::TXMLFilter(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version)
    : TBlockFilterBase(stream, flags, version)
{
    m_filterKind = bfkXML;
}

TXMLFilter::TXMLFilter(const QString& fileName, quint32 flags, const TBlockFilterVersion* version)
    : TBlockFilterBase(fileName, flags, version)
{
    m_filterKind = bfkXML;
}

// Copying the parent's node is what places the sub-filter inside its block. With a parent of
// another kind the node stays null, and values then write nothing.
TXMLFilter::TXMLFilter(TBlockFilter* parent) : TBlockFilterBase(parent)
{
    m_filterKind = bfkXML;
    if (auto* p = dynamic_cast<TXMLFilter*>(parent))
        m_currentNode = p->m_currentNode;
}

TXMLFilter::~TXMLFilter() = default;

// ---- number texts -------------------------------------------------------------

QString TXMLFilter::HexText(quint64 value, int digits, bool upperCase)
{
    QString digitText = QStringLiteral("%1").arg(value, digits, 16, QChar(u'0'));
    if (upperCase)
        digitText = digitText.toUpper();
    // The prefix is added after the upper-casing so that its x stays small: 255 with 4 digits
    // gives 0x00ff or 0x00FF.
    return QStringLiteral("0x") + digitText;
}

QString TXMLFilter::DoubleText(double value)
{
    // Sound form: 15 significant digits lose the last bits of some values, so
    // an export and re-import would change data. The 15-digit text is kept
    // wherever it reads back exactly (older readers see no change); otherwise
    // the shortest longer one that does.
    QString text = QString::number(value, 'g', 15);
    // A NaN is unequal even to itself, so the round-trip test below could not judge it.
    if (!std::isfinite(value))
        return text;
    // One third needs 16 digits. The sum 0.1 + 0.2 gives 0.3 with 15 and 16 digits, which reads
    // back as another value, and only 17 digits give 0.30000000000000004.
    for (int digits = 16; digits <= 17 && text.toDouble() != value; ++digits)
        text = QString::number(value, 'g', digits);
    return text;
}

bool TXMLFilter::ParseInteger(const QString& text, quint64& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    // Needs a character after the zero, so a lone "0" stays decimal. A bare "0x" passes here but
    // has no digits left and is refused further down.
    if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (text.at(i) == u'x' || text.at(i) == u'X' || text.at(i) == u'$')) {
        base = 16;
        i += 1;
    }
    qsizetype end = n;
    while (end > i && IsBlank(text.at(end - 1)))
        --end;
    // Covers empty text, blanks only, and a sign or prefix without digits.
    if (i >= end)
        return false;
    quint64 result = 0;
    for (; i < end; ++i) {
        const int d = DigitValue(text.at(i), base);
        if (d < 0)
            return false;
        // Tests before multiplying, because the product would wrap unnoticed. For
        // 18446744073709551615 the last step compares 1844674407370955161 with (max - 5) / 10,
        // which is the same number, so it passes; with a final 6 the limit drops to
        // 1844674407370955160 and the text is refused.
        if (result > (~quint64(0) - quint64(d)) / quint64(base))
            return false; // beyond 64 bits
        result = result * quint64(base) + quint64(d);
    }
    // A negative number becomes its two's complement: "-5" gives 2^64 - 5, which the cast to a
    // signed type in DoIOInteger turns back into -5.
    value = negative ? quint64(0) - result : result;
    return true;
}

// Both programs clean their texts: the document writer would otherwise put characters into the
// file that no XML reader takes back, and the whole document would be lost for one value.
QString TXMLFilter::XMLSafeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A proper surrogate pair is copied as a whole and the index moves past its second half. A
        // lone half falls between the two ranges below and becomes a question mark, so the output
        // has as many UTF-16 units as the input.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                   (u >= 0xE000 && u <= 0xFFFD)) {
            out.append(c);
        } else {
            out.append(u'?');
        }
    }
    return out;
}

// ---- elements -------------------------------------------------------------------

QDomElement TXMLFilter::FindChild(const QDomElement& parent, TBFName name, bool idGiven)
{
    if (parent.isNull()) {
        SetIOState(iosBlockTooShort);
        return {};
    }
    const QString tag = KeepAlphaNumericW(name);
    if (m_listMode) {
        // The name only selects where the list starts. After that each call moves to the next
        // sibling element, and the cursor is the memory between calls.
        QDomElement found =
            m_listCursor.isNull() ? parent.firstChildElement(tag) : m_listCursor.nextSiblingElement();
        m_listCursor = found;
        if (found.isNull()) {
            SetIOState(iosEndOfList);
            // List mode switches itself off at the end, so the next look-up goes by name again.
            m_listMode = 0;
        }
        return found;
    }
    QDomElement found = parent.firstChildElement(tag);
    if (found.isNull())
        SetIOState(idGiven ? qint16(iosIDMismatch) : qint16(iosBlockTooShort));
    return found;
}

// On a miss the text is left alone, and the callers then keep the value they had. Each caller has
// to finish with EndValue, which drops the value name set here.
bool TXMLFilter::ReadText(TBFName name, QString& text)
{
    SetValueName(name);
    if (IsServerRevision())
        m_currentValueName = NameText(name);
    const QDomElement e = FindChild(m_currentNode, name, false);
    if (e.isNull())
        return false;
    text = e.text();
    return true;
}

void TXMLFilter::EndValue()
{
    SetValueName(nullptr);
    if (m_mode == bfmRead && IsServerRevision())
        m_currentValueName.clear();
}

void TXMLFilter::WriteText(TBFName name, const QString& text)
{
    SetValueName(name);
    // The node is null below a block whose element could not be made. There is no document to
    // create an element in, so the value is dropped.
    if (m_currentNode.isNull())
        return;
    const QString tag = KeepAlphaNumericW(name);
    if (!IsUsableElementName(tag)) {
        internal::Trace(
            bmError,
            QStringLiteral("TXMLFilter: no element can be named after value(%1)").arg(NameText(name)));
        SetIOState(iosError);
        return;
    }
    QDomDocument doc = m_currentNode.ownerDocument();
    QDomElement e = doc.createElement(tag);
    const QString safe = XMLSafeText(text);
    // A reader drops text that is only blanks; a CDATA section keeps it.
    const bool onlyBlanks = !safe.isEmpty() && std::all_of(safe.begin(), safe.end(), IsBlank);
    if (onlyBlanks)
        e.appendChild(doc.createCDATASection(safe));
    else if (!safe.isEmpty())
        e.appendChild(doc.createTextNode(safe));
    // Appended even when the text is empty: the reader then finds an empty value, whereas a
    // missing element would count as a block too short.
    m_currentNode.appendChild(e);
}

// All integer widths share this path, with the digit count being two per byte. The unsigned step
// keeps negative numbers at their own width: a qint8 of -1 becomes 255 and is written as 0xff, not
// as sixteen digits, and reading casts 255 back to -1.
template <class T> qint16 TXMLFilter::DoIOInteger(TBFName name, T& value, int digits)
{
    if (m_mode == bfmWrite) {
        // The stream header's numbers take the upper-case form of its number values.
        WriteText(name, HexText(quint64(std::make_unsigned_t<T>(value)), digits, InStreamHeader()));
    } else if (m_mode == bfmRead) {
        QString text;
        quint64 parsed = 0;
        if (ReadText(name, text) && ParseInteger(text, parsed))
            value = T(parsed);
    }
    EndValue();
    return m_ioState;
}

// ---- values ---------------------------------------------------------------------

qint16 TXMLFilter::DoIOValue(TBFName name, IBlockValue* value, const void* cellKey)
{
    if (!value)
        return m_ioState;
    // A cell that several places share is streamed once per key set; later visits leave no
    // element. Reading has to skip at the same places, which is why the key is recorded in both
    // directions.
    if (cellKey && m_streamedCells && m_streamedCells->count(cellKey))
        return m_ioState;
    if (m_mode == bfmWrite) {
        WriteText(name, value->GetText(AppTextFlag()));
    } else if (m_mode == bfmRead) {
        QString text;
        if (ReadText(name, text))
            value->SetText(text);
    }
    if (cellKey && m_streamedCells)
        m_streamedCells->insert(cellKey);
    EndValue();
    return m_ioState;
}

qint16 TXMLFilter::DoIOUInt8(TBFName name, quint8& value)
{
    return DoIOInteger(name, value, 2);
}

qint16 TXMLFilter::DoIOUInt16(TBFName name, quint16& value)
{
    return DoIOInteger(name, value, 4);
}

qint16 TXMLFilter::DoIOUInt32(TBFName name, quint32& value)
{
    return DoIOInteger(name, value, 8);
}

qint16 TXMLFilter::DoIOInt8(TBFName name, qint8& value)
{
    return DoIOInteger(name, value, 2);
}

qint16 TXMLFilter::DoIOWChar(TBFName name, char16_t& value)
{
    return DoIOInteger(name, value, 4);
}

qint16 TXMLFilter::DoIOInt16(TBFName name, qint16& value)
{
    return DoIOInteger(name, value, 4);
}

qint16 TXMLFilter::DoIOInt32(TBFName name, qint32& value)
{
    return DoIOInteger(name, value, 8);
}

qint16 TXMLFilter::DoIOInt64(TBFName name, qint64& value)
{
    return DoIOInteger(name, value, 16);
}

qint16 TXMLFilter::DoIODouble(TBFName name, double& value)
{
    if (m_mode == bfmWrite) {
        // Always the C form, so that a file reads the same on every machine.
        WriteText(name, DoubleText(value));
    } else if (m_mode == bfmRead) {
        QString text;
        if (ReadText(name, text)) {
            // Files of older writers may carry a decimal comma.
            text = text.trimmed().replace(u',', u'.');
            bool ok = false;
            const double parsed = text.toDouble(&ok);
            if (ok)
                value = parsed;
        }
    }
    EndValue();
    return m_ioState;
}

qint16 TXMLFilter::DoIOBool(TBFName name, bool& value)
{
    if (m_mode == bfmWrite) {
        WriteText(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    } else if (m_mode == bfmRead) {
        QString text;
        // The match is exact and case-sensitive: any other text that is present, such as "1" or
        // "TRUE", reads as false. Only a missing element keeps the old value.
        if (ReadText(name, text))
            value = text == QLatin1String("true");
    }
    EndValue();
    return m_ioState;
}

qint16 TXMLFilter::DoIOStream(TBFName name, QIODevice* stream)
{
    if (!stream)
        return m_ioState;
    // The size goes into an element of its own before the data: a stream named "Data" gives
    // "DataSize" and then "Data".
    const std::u16string sizeName = std::u16string(name ? name : u"") + u"Size";
    if (m_mode == bfmWrite) {
        quint32 size = quint32(stream->size());
        DoIOUInt32(sizeName.c_str(), size);
        // The whole stream, whatever its position, as the binary formats write it.
        QString text;
        // Remembered and put back after the copy, so the caller finds its stream where it left it.
        const qint64 pos = stream->pos();
        if (stream->size() > 0 && stream->seek(0))
            StreamToHexText(stream, text, 0);
        stream->seek(pos);
        WriteText(name, text);
    } else if (m_mode == bfmRead) {
        quint32 size = 0;
        DoIOUInt32(sizeName.c_str(), size);
        QString text;
        // The server's revision reads hex texts with its own reader (blanks, quoted runs).
        if (ReadText(name, text))
            HexTextToStream(text, stream, IsServerRevision() ? THexTextForm::Server : THexTextForm::Shared);
    }
    EndValue();
    return m_ioState;
}

// ---- blocks ---------------------------------------------------------------------

qint16 TXMLFilter::DoIONamedBO(TBFName name, IBlockObject*& object, quint32 id)
{
    const bool writing = m_mode == bfmWrite;
    auto* container = object ? object->GetBlockContainer() : nullptr;
    const quint32 size = container ? container->Size() : 0;
    // Nothing is written for a missing object, nor for an empty container asked for by ID. When
    // reading, such a block counts as an ID mismatch, which clears the object and lets the walk go
    // on.
    if (writing && ((!object && !container) || (container && size == 0 && id != 0)))
        return m_ioState;
    if (object)
        object->BeforeIO(this);

    // A writer given no ID stores the object's own. When reading, the ID from the document
    // replaces this value during BeginSubBlock.
    quint32 blockID = (writing && id == 0 && object) ? object->GetID() : id;
    quint32 options = object ? quint32(object->GetBlockOptions() & 0xFF) : 0;

    TBlockFilter* sub = nullptr;
    BeginSubBlock(sub, name, blockID, options, id != 0, -1, false);

    // Both states count: this filter's tells whether the element was found, the sub-filter's
    // whether its BlockInfo could be read and the nesting was allowed.
    if (m_ioState == iosOk && sub && sub->GetIOState() == iosOk) {
        // Only a reader gets here without an object, since the writer has already returned; the
        // enclosing object is then asked to make the child.
        if (!object && m_currentObject)
            object = m_currentObject->CreateChild(id);
        if (object) {
            object->SetBlockOptions(options);
            // Runs after BeginSubBlock because the ID and options are only then those of the
            // document. Objects with boKeepIDOnRead hold on to the ID they have.
            if (!writing && !(object->GetOptions() & boKeepIDOnRead))
                object->SetID(blockID, sidQuiet);
            sub->SetCurrentObject(object);
            // Held until the object has streamed its content, and also while the handler below
            // closes the block after an exception.
            Quorutil_ns::TBAutoLock lock(object->GetBlockLock(), !writing, LockSite);
            AddCount(1);
            try {
                object->DoIOObject(sub);
            } catch (...) {
                internal::Trace(0x102, QStringLiteral("Exception in BO->DoIOObject(BF) at %1 (%2)")
                                           .arg(QLatin1String(LockSite), NameText(name)));
                // Without this the sub-filter would never be given back and this filter would stay
                // inside the failed block's element, so the block is closed before the exception
                // goes on.
                EndSubBlock(sub, options);
                throw;
            }
        } else if (!writing) {
            internal::Trace(bmWarning, QStringLiteral("TXMLFilter: no object made for block(%1) ID(%2)")
                                           .arg(NameText(name))
                                           .arg(blockID));
        }
    } else if (!writing && object) {
        // A block that is missing or failed to open must not leave the object with its content
        // from before the read.
        object->ClearWithoutNotify();
    }
    // Runs after failures too, since it releases the sub-filter and steps back to the parent
    // element.
    EndSubBlock(sub, options);
    return m_ioState;
}

void TXMLFilter::BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                               qint32, bool)
{
    // One saved node is enough, because blocks nested deeper are opened by the sub-filter, which
    // saves its own.
    m_savedParentNode = m_currentNode;
    if (m_ioState == iosOk)
        CheckNesting();
    // An inline block has no element of its own, in either direction.
    const bool inlineBlock = (options & 0x01) != 0;
    if (!inlineBlock) {
        if (m_mode == bfmWrite) {
            const QString tag = KeepAlphaNumericW(name);
            if (!IsUsableElementName(tag)) {
                internal::Trace(bmError, QStringLiteral("TXMLFilter: no element can be named after block(%1)")
                                             .arg(NameText(name)));
                SetIOState(iosError);
            }
            if (!m_currentNode.isNull() && m_ioState < iosError) {
                QDomElement e = m_currentNode.ownerDocument().createElement(tag);
                m_currentNode.appendChild(e);
                m_currentNode = e;
            } else {
                // With a null node everything below this block writes nothing instead of landing
                // in the parent's element.
                m_currentNode = QDomElement();
            }
        } else {
            m_currentNode = FindChild(m_currentNode, name, idGiven);
        }
    }

    // Must follow the step into the element, because the sub-filter starts at this filter's
    // current node.
    TXMLFilter* made = TXMLFilterCache::Instance()->NewFilter(this);
    if (!made) {
        // Nesting deeper than the cache: the block fails, nothing is read or written below it.
        made = new TXMLFilter(this);
        made->SetIOState(iosBlockTooBig);
    }
    sub = made;
    if (m_ioState == iosOk)
        made->DoIOBlockInfo(name, id, options);
}

// Runs on the sub-filter. It steps into BlockInfo, streams the ID and options there and steps back
// out, so the block's values become siblings of BlockInfo. When reading, the two references carry
// the document's ID and options back to DoIONamedBO.
void TXMLFilter::DoIOBlockInfo(TBFName name, quint32& id, quint32& options)
{
    SetBlockName(name);
    if (options & 0x01)
        return;
    if (m_mode == bfmWrite) {
        if (m_currentNode.isNull())
            return;
        QDomElement info = m_currentNode.ownerDocument().createElement(QStringLiteral("BlockInfo"));
        m_currentNode.appendChild(info);
        m_currentNode = info;
    } else {
        if (m_ioState > 998)
            return;
        m_currentNode = FindChild(m_currentNode, u"BlockInfo", false);
        if (m_currentNode.isNull())
            return;
    }
    DoIOUInt32(u"ID", id);
    DoIOUInt32(u"BlockOption", options);
    SetValueName(nullptr);
    m_currentNode = m_currentNode.parentNode().toElement();
}

void TXMLFilter::ResetBlock()
{
    m_blockName = nullptr;
    m_currentObject = nullptr;
}

// Undoes BeginSubBlock. Everything wanted from the sub-filter, its count, messages and state, has
// to be taken before it is released, for afterwards it may be reused or gone.
qint32 TXMLFilter::EndSubBlock(TBlockFilter*& sub, quint32 options)
{
    if (sub) {
        auto* s = static_cast<TXMLFilter*>(sub);
        if (sub != this)
            AddCount(sub->GetOwnCount());
        s->ResetBlock();
        // The check for the same list keeps a list shared with the sub-filter from being appended
        // to itself.
        if (TBlockMsgs* theirs = s->ExistingMessages(); theirs && theirs != GetMessages())
            GetMessages()->Append(theirs);
        if (sub->GetIOState() > 998)
            SetIOState(sub->GetIOState());
        if (sub != this) {
            // A cache index marks a filter owned by the cache. One made with new, when the cache
            // had none to give, has no index and is deleted here.
            if (s->GetCacheIndex() >= 0)
                TXMLFilterCache::Instance()->ReleaseFilter(s);
            else
                delete s;
        }
        sub = nullptr;
    }
    // A block asked for by ID may be absent. Clearing the state here lets the blocks and values
    // after it be read.
    if (m_ioState == iosIDMismatch)
        m_ioState = iosOk;
    if (!(options & 0x01)) {
        m_currentNode = m_savedParentNode;
        m_savedParentNode = QDomElement();
    }
    ReportProgress();
    return -1;
}

void TXMLFilter::BeginList()
{
    TBlockFilterBase::BeginList();
    // A null cursor tells FindChild to search for the first element by name. One left from an
    // earlier list would continue there instead.
    m_listCursor = QDomElement();
}

// Searches the direct children under any element name. It reads the DOM directly rather than
// through FindChild, so a miss changes neither the IO state nor the list cursor. Elements without
// a BlockInfo or with an unreadable ID are passed over.
bool TXMLFilter::FindBlock(quint32 id)
{
    if (m_currentNode.isNull())
        return false;
    for (QDomElement e = m_currentNode.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        quint64 found = 0;
        const QDomElement info = e.firstChildElement(QStringLiteral("BlockInfo"));
        if (!info.isNull() && ParseInteger(info.firstChildElement(QStringLiteral("ID")).text(), found) &&
            quint32(found) == id)
            return true;
    }
    return false;
}

// ---- documents ------------------------------------------------------------------

bool TXMLFilter::LoadDocument()
{
    const QByteArray bytes = m_stream->readAll();
    // A document type declaration is refused before anything could expand
    // or fetch an entity, and a document nested deeper than any block tree
    // can be before the DOM is built (its parser slows down quadratically
    // with depth); the scan stops at the first problem. The deepest element
    // is the "ID" in the "BlockInfo" of a block at the nesting limit.
    constexpr int MaxElementDepth = int(MaxBlockNesting) + 3;
    QXmlStreamReader scan(bytes);
    // The root counts as level 1, so the three levels allowed beyond the block nesting are the
    // root, BlockInfo and ID.
    int depth = 0;
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        if (token == QXmlStreamReader::DTD) {
            internal::Trace(bmError, QStringLiteral("TXMLFilter::Read refuses a document type declaration"));
            SetIOState(iosError);
            return false;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement && ++depth > MaxElementDepth) {
            internal::Trace(bmError, QStringLiteral("TXMLFilter::Read refuses elements nested deeper than %1 "
                                                    "levels (line %2)")
                                         .arg(MaxElementDepth)
                                         .arg(scan.lineNumber()));
            SetIOState(iosNestingTooDeep);
            return false;
        }
    }
    // The loop also ends at a syntax error, so only this check tells a broken document from a
    // complete one.
    if (scan.hasError()) {
        internal::Trace(bmError,
                        QStringLiteral("TXMLFilter::Read failed to load document: %1 line(%2) column(%3)")
                            .arg(scan.errorString())
                            .arg(scan.lineNumber())
                            .arg(scan.columnNumber()));
        SetIOState(iosError);
        return false;
    }
    m_document = std::make_unique<QDomDocument>();
    QString error;
    int line = 0;
    int column = 0;
    if (!m_document->setContent(bytes, false, &error, &line, &column)) {
        internal::Trace(bmError,
                        QStringLiteral("TXMLFilter::Read failed to load document: %1 line(%2) column(%3)")
                            .arg(error)
                            .arg(line)
                            .arg(column));
        SetIOState(iosError);
        return false;
    }
    // Both the stream header and the root block are looked up directly below the document element.
    m_currentNode = m_document->documentElement();
    return true;
}

bool TXMLFilter::SaveDocument()
{
    QTextStream out(m_stream);
    // Encoding and byte order mark must be set before saving, since the document is saved in the
    // encoding of the text stream and has to match the UTF-16 its declaration names.
    out.setEncoding(QStringConverter::Utf16);
    out.setGenerateByteOrderMark(true);
    m_document->save(out, 4, QDomNode::EncodingFromTextStream);
    // The text stream buffers, so a device that fails may show it only after the flush; the status
    // is meaningful only from here on.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        internal::Trace(bmError, QStringLiteral("TXMLFilter::Write failed to write the document"));
        SetIOState(iosError);
        return false;
    }
    return true;
}

qint16 TXMLFilter::Write(TBFName name, IBlockObject* object)
{
    m_mode = bfmWrite;
    if (m_firstUse) {
        const bool opened = OpenStream();
        // The state is reset before the result of opening is recorded; the other way round the
        // reset would wipe out the failure.
        m_ioState = iosOk;
        if (!opened)
            SetIOState(iosError);
        // With a kept stream, later calls skip the opening and go on with the same device and IO
        // state.
        if (m_flags & bffKeepStream)
            m_firstUse = 0;
    }
    if (m_ioState < iosError && m_stream) {
        m_document = std::make_unique<QDomDocument>();
        // The XML declaration has to be the first node, ahead of the stylesheet instruction and
        // the root.
        m_document->appendChild(m_document->createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-16\"")));
        if (m_stylesheet)
            m_document->appendChild(m_document->createProcessingInstruction(
                QStringLiteral("xml-stylesheet"),
                QStringLiteral("type=\"text/xsl\" href=\"qdpsimple.xslt\"")));
        QDomElement root = m_document->createElement(QStringLiteral("QUOR"));
        m_document->appendChild(root);
        m_currentNode = root;
        // The header goes in before the root block, and Read takes them in the same order under
        // the same flag.
        if (!(m_flags & bffNoStreamHeader)) {
            SetFileID(name);
            DoStreamHeader();
        }
        DoIONamedBO(name, object, 0);
        SaveDocument();
        // The filter can be used again, so it must not keep pointing into a document that is
        // finished.
        m_currentNode = QDomElement();
        m_savedParentNode = QDomElement();
        m_document.reset();
    }
    CloseStream();
    return GetStatusMsg()->GetIOState();
}

qint16 TXMLFilter::Read(TBFName name, IBlockObject* object)
{
    m_mode = bfmRead;
    if (m_firstUse) {
        const bool opened = OpenStream();
        m_ioState = iosOk;
        if (!opened)
            SetIOState(iosError);
        if (m_flags & bffKeepStream)
            m_firstUse = 0;
    }
    if (m_ioState < iosError && m_stream) {
        // The document is parsed as a whole, so a stream handed over at its end, for instance just
        // after being written, is still read from the start.
        m_stream->seek(0);
        if (LoadDocument()) {
            if (!(m_flags & bffNoStreamHeader)) {
                SetFileID(name);
                DoStreamHeader();
            }
            // A header that did not read cleanly stops here, before the object is touched.
            if (m_ioState == iosOk)
                DoIONamedBO(name, object, 0);
        }
        m_currentNode = QDomElement();
        m_savedParentNode = QDomElement();
        m_listCursor = QDomElement();
        m_document.reset();
    }
    CloseStream();
    const qint16 worst = GetStatusMsg()->GetIOState();
    // The object's follow-up work runs only after the document is released and the stream closed,
    // and only below error level. Milder states still let it run, so it can meet a partly filled
    // tree.
    if (worst < iosError && object)
        object->DoAfterLoading(this);
    return worst;
}

} // namespace Bo_ns
