#include "VersionRecord.h"

#include <QFile>

#include <cstring>
#include <elf.h>

namespace {

template <typename T>
bool readAt(QFile &file, qint64 offset, T &out)
{
    if (!file.seek(offset))
        return false;
    return file.read(reinterpret_cast<char *>(&out), sizeof out) == qint64(sizeof out);
}

// Section bytes by name from a 64-bit little-endian ELF file.
QByteArray sectionBytes(QFile &file, const char *wanted)
{
    Elf64_Ehdr header;
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB
        || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return {};
    Elf64_Shdr names;
    if (!readAt(file, qint64(header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr)), names))
        return {};
    const qint64 fileSize = file.size();
    if (names.sh_offset + names.sh_size > quint64(fileSize))
        return {};
    file.seek(qint64(names.sh_offset));
    const QByteArray table = file.read(qint64(names.sh_size));
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!readAt(file, qint64(header.e_shoff + i * sizeof(Elf64_Shdr)), section))
            return {};
        if (section.sh_name >= quint64(table.size()) || section.sh_type == SHT_NOBITS)
            continue;
        if (std::strcmp(table.constData() + section.sh_name, wanted) != 0)
            continue;
        if (section.sh_offset + section.sh_size > quint64(fileSize) || section.sh_size > (1u << 20))
            return {};
        file.seek(qint64(section.sh_offset));
        return file.read(qint64(section.sh_size));
    }
    return {};
}

} // namespace

QByteArray ReadVersionRecord(const QString &path, bool *fileReadable)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (fileReadable)
        *fileReadable = ok;
    if (!ok)
        return {};
    QByteArray bytes = sectionBytes(file, kVersionRecordSection);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return bytes;
}
