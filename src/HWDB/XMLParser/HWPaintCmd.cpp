/*
 * Holds one drawing command as properties, fetches the picture it names and computes hashes over
 * its values. Pictures come from the data set's metafile store: GetImage asks for one and
 * remembers a cached result, and FreeImage gives the store's reference back. The port and option
 * words are shared storage, seen both whole and through their parts. Both hashes format values
 * into one text and pass it to TextHash.
 */
#include "HWPaintCmd.h"

#include "Crc32.h"
#include "HWInfoRoot.h"
#include "HWMetafile.h"
#include "HWMetafiles.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TBAutoLock.h"
#include "tstor.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Indexed by the command value, so the order is fixed: 0 is "NoCmd", 11 is "Key", 28 is
// "FaderLevel". An entry put in between would rename all that follow.
const char* const KindNames[] = {
    "NoCmd",   "Sens",    "Rect",     "Line",          "Elipse", "Slot", "Hole",       "Screw",
    "Bnc",     "RJ45",    "Madi",     "Key",           "Display", "Speaker", "Text",   "Encoder",
    "XLR3",    "XLR4",    "Connector", "TFT",          "ToolLine", "ToolText", "NetConnection", "Image",
    "view",    "Fader",   "TextExport", "FaderLED",    "FaderLevel",
};

} // namespace

// Upper-casing makes the hash blind to case: "Line a" and "LINE A" give the same value.
quint32 THWPaintCmd::TextHash(const QString& text)
{
    // Windows code page 1252 and Latin-1 agree on every character of these texts.
    const QByteArray bytes = text.toUpper().toLatin1();
    return Crc32Buffer(bytes.constData(), std::size_t(bytes.size()));
}

THWPaintCmd::THWPaintCmd(IBlockObject* parent) : THWValuesEntry(parent)
{
    // Declared in the order of the stored form; the parts of the port and
    // option words travel inside the whole words, and RemoteElemID is not
    // stored. Bits 16-28 of the option word have no property of their own.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Command"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("X1"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Y1"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("X2"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Y2"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PortInfo"), ttypUInt32(), tstor(&m_port, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("OptionsAll"), ttypUInt32(), tstor(&m_options, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("Text"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PColor"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("BColor"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("MFName"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("PortType"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("RemoteElemType"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Condition"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Hash"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("MapType"), ttypUInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("UnitID"), ttypUInt16(), tstor(&m_port, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("LinkID"), ttypUInt16(), tstor(&m_port, 16, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("Style"), ttypUInt8(), tstor(&m_options, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("LEDID"), ttypUInt8(), tstor(&m_options, 8, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("Facing"), ttypBits2(), tstor(&m_options, 29, 2), taccDirect(), tpresDefault()},
        {QStringLiteral("Embed"), ttypBits1(), tstor(&m_options, 31, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("RemoteElemID"), ttypUInt32(), tstorLocal(), taccDirect(), tpresDefault()},
    };
    // Writing a part changes the whole word and the other way round: UnitID 0x0102 with LinkID 3
    // makes PortInfo 0x00030102. Style 5, LEDID 2, Facing 1 and Embed 1 make OptionsAll
    // 0xA0000205.
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPaintCmd::~THWPaintCmd() = default;

QString THWPaintCmd::KindName(quint32 kind)
{
    if (kind < std::size(KindNames))
        return QString::fromLatin1(KindNames[kind]);
    if (kind == pcMetafile)
        return QStringLiteral("Metafile");
    // A value past the table but below pcMetafile is a gap and reads "_NO_"; one above pcMetafile
    // reads "UNKNOWN".
    return kind < pcMetafile ? QStringLiteral("_NO_") : QStringLiteral("UNKNOWN");
}

// Null when the root of the data set is not a THWInfoRoot; the callers then go on without a
// picture.
THWMetafiles* THWPaintCmd::Store()
{
    auto* dataSet = dynamic_cast<THWInfoRoot*>(GetDSRoot());
    return dataSet ? &dataSet->Metafiles() : nullptr;
}

// With cache set, the result belongs to the metafile in the store and this command only remembers
// the pointer. Without it, a new image is made on each call and the caller owns it. Commands other
// than metafile and image give null unless a picture is already remembered.
QImage* THWPaintCmd::GetImage(QPainter* reference, bool cache, const QRect* target)
{
    Quorutil_ns::TBAutoLock guard(this, true, "THWPaintCmd::GetImage");
    QImage* image = nullptr;
    if (cache) {
        image = m_cachedImage;
        AddImageRef();
    }
    const quint32 kind = GetPropUInt32(QStringLiteral("Command"));
    if (!image && (kind == pcMetafile || kind == pcImage)) {
        THWMetafiles* store = Store();
        const QString file = GetPropertyText(QStringLiteral("MFName"), nullptr, QString());
        const qint32 x2 = GetPropInt32(QStringLiteral("X2"));
        const qint32 y2 = GetPropInt32(QStringLiteral("Y2"));
        if (store && kind == pcMetafile) {
            // Sizes are in tenths of a millimetre.
            double scale = 1.0;
            if (target) {
                // A size of 0 gives ratio 0 instead of a division by zero. The larger ratio scales
                // both sides, which keeps the proportions: X2 1000 and Y2 500 with right 500 and
                // bottom 200 give 0.5 and 0.4, so the picture becomes 500 x 250.
                const double byWidth = x2 != 0 ? double(target->right()) / x2 : 0.0;
                const double byHeight = y2 != 0 ? double(target->bottom()) / y2 : 0.0;
                scale = qMax(byWidth, byHeight);
            } else if (cache) {
                const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
                // An inch has 254 tenths of a millimetre: at 96 dots per inch, X2 1000 becomes
                // 377.95 and is rounded to 378 pixels.
                scale = (screen ? screen->logicalDotsPerInch() : 96.0) / 254.0;
            }
            image = store->GetFileImage(file, reference, int(x2 * scale + 0.5), int(y2 * scale + 0.5), cache);
        } else if (store) {
            // Image files take X2 and Y2 directly as pixels; the target plays no part.
            image = store->GetBitmapFileImage(file, reference, x2, y2, cache);
        }
    }
    // A null result is stored too, and the next call then asks the store again.
    if (cache)
        m_cachedImage = image;
    return image;
}

Quorutil_ns::TQuorSyncObject* THWPaintCmd::GetImageLock()
{
    // A metafile once found is reused by later calls; a failed search is not remembered and is
    // repeated. Without a store or a matching file there is no lock and the result is null.
    if (!m_metafile) {
        Quorutil_ns::TBAutoLock guard(this, true, "THWPaintCmd::GetImageLock");
        if (THWMetafiles* store = Store())
            m_metafile = store->Find(GetPropertyText(QStringLiteral("MFName"), nullptr, QString()));
    }
    return m_metafile ? m_metafile->GetBlockLock() : nullptr;
}

bool THWPaintCmd::FreeImage()
{
    if (!m_cachedImage)
        return true;
    // While the image has users, nothing changes and the caller has to try again later.
    if (m_imageUsers.loadAcquire() != 0)
        return false;
    // Gives back the one reference the store counted when GetImage fetched the picture; later hits
    // on m_cachedImage did not add to it. The name is read anew, so MFName must still be the one
    // used then.
    if (THWMetafiles* store = Store())
        store->ReleaseCachedImage(GetPropertyText(QStringLiteral("MFName"), nullptr, QString()));
    m_cachedImage = nullptr;
    return true;
}

// Covers the kind and position, and for kind 0 also the port and embed values. The exact text
// decides the hash, so any change to a format string changes the results.
quint32 THWPaintCmd::ComputeImportHash()
{
    const quint32 kind = GetPropUInt32(QStringLiteral("Command"));
    const qint32 x1 = GetPropInt32(QStringLiteral("X1"));
    const qint32 y1 = GetPropInt32(QStringLiteral("Y1"));
    const qint32 x2 = GetPropInt32(QStringLiteral("X2"));
    const qint32 y2 = GetPropInt32(QStringLiteral("Y2"));
    if (kind == 0)
        return TextHash(QString::asprintf("C(%u)_X1(%d)_Y1(%d)_X2(%d)_Y2(%d)_UNITID(%hu)LINKID(%hu)_EMBED(%hhu)",
                                          kind, x1, y1, x2, y2, quint16(m_port), quint16(m_port >> 16),
                                          quint8(m_options >> 31)));
    // Coordinates are printed unsigned here, unlike for kind 0: an X1 of -1 enters the text as
    // 4294967295.
    if ((kind >= 1 && kind <= 19) || kind == pcImage || kind == pcMetafile)
        return TextHash(QString::asprintf("C(%u)_X1(%u)_Y1(%u)_X2(%u)_Y2(%u)", kind, quint32(x1), quint32(y1),
                                          quint32(x2), quint32(y2)));
    internal::Trace(0x2002, QStringLiteral("Failed to create hash for hw-paintcommand, type(%1) is UNKNOWN!")
                                .arg(KindName(kind)));
    // Other kinds, 20 for example, have no text form and give 0.
    return 0;
}

// Covers far more than the import hash: the whole port and option words, colours, names and
// condition. The Hash property is not part of it, so storing a result there does not alter the
// next one.
quint32 THWPaintCmd::ComputeHash()
{
    auto text = [this](const char* name) {
        return GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    };
    auto number = [this](const char* name) { return GetPropUInt32(QString::fromLatin1(name)); };
    const QString prefix = QString::asprintf(
        "C(%u)_X1(%d)_Y1(%d)_X2(%d)_Y2(%d)_PortInfo(%08x)_Opt(%08x)_Tx(", number("Command"),
        qint32(number("X1")), qint32(number("Y1")), qint32(number("X2")), qint32(number("Y2")), m_port, m_options);
    // The free texts are joined on rather than passed through asprintf, so a percent sign in them
    // has no effect.
    return TextHash(prefix + text("Text") +
                    QString::asprintf(")_PC(%08x)_BC(%08x)_", number("PColor"), number("BColor")) + text("MFName") +
                    QLatin1Char('_') + text("PortType") +
                    QString::asprintf("_%08x_%08x_%08x_", number("RemoteElemType"), number("MapType"),
                                      number("RemoteElemID")) +
                    text("Condition"));
}

} // namespace Hwinfo_ns
