#include "Util.h"

#include "TQuorInfoFormatter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool FileCopy(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"FileCopy Failed: Could not open source file %s", source);
        return false;
    }
    const QFileInfo target(destination);
    // A destination marked read-only stays as it is, also for a privileged user.
    if (target.exists()
        && (!target.isFile() || !target.isWritable() || !(target.permissions() & QFileDevice::WriteOwner))) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"FileCopy Failed: Could not remove existing destination file %s", destination);
        return false;
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"FileCopy Failed: Could not open destination file %s", destination);
        return false;
    }
    QByteArray block;
    for (;;) {
        block = in.read(32768);
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size())
            break;
    }
    if (in.error() != QFileDevice::NoError || out.error() != QFileDevice::NoError) {
        const QString reason = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
        out.cancelWriting();
        out.commit();
        Quorinfo_ns::QuorInfo().Print(0x2002, u"FileCopy Failed: exception: %s", reason);
        return false;
    }
    if (!out.commit()) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"FileCopy Failed: exception: %s", out.errorString());
        return false;
    }
    return true;
}
