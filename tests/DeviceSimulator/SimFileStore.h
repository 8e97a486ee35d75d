#pragma once
// A device's side of the file transfer over its link, written from the block tables: a start
// block names the file and its direction, data blocks carry their offset and the transfer's
// handle, an end block the CRC-32 of the whole file. A written file is checked as the device
// checks it (every block's length, the handle, offsets in order, the size announced, the CRC and
// the content check the owner gives) and kept only when all of it holds; a file asked for is
// sent back in blocks of 250 bytes. Files live in memory and, when a folder is given, in it.
#include "SimWire.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace DevSim {

class SimFileStore
{
public:
    static constexpr std::uint32_t kStart = 0x99000000;
    static constexpr std::uint32_t kData = 0x98000000;
    static constexpr std::uint32_t kEnd = 0x99000001;
    // The end answer of a device that is still storing; a further end block brings the result.
    static constexpr std::uint32_t kStoring = 0x82010001;
    // The device's own refusals, of the error family (top bits 101): the program shows the status
    // as the message's number, and its kind follows from those bits.
    static constexpr std::uint32_t kBadBlock = 0xA2010010;
    static constexpr std::uint32_t kBadChecksum = 0xA2010011;
    static constexpr std::uint32_t kNoSuchFile = 0xA2010012;
    static constexpr std::uint32_t kRefused = 0xA2010013;

    struct Verdict
    {
        std::uint32_t Status = 0;
        QByteArray Text; // why, when the status is not 0; what was found otherwise
    };
    // The content check of a written file, before it is kept.
    using Check = std::function<Verdict(const QByteArray &name, const QByteArray &content)>;
    // A block for the link after a delay (the result of a store that takes its time).
    using Later = std::function<void(const SimBlock &block, int delayMs)>;
    using Notice = std::function<void(const QString &line)>;

    // An empty folder keeps the files in memory only.
    explicit SimFileStore(QString folder = QString());

    void SetCheck(Check check) { m_check = std::move(check); }
    void SetLater(Later later) { m_later = std::move(later); }
    void SetNotice(Notice notice) { m_notice = std::move(notice); }
    // How long storing a good file takes; 0 answers at once. A store that never ends (negative)
    // answers that it is storing and then nothing.
    void SetStoreMs(int ms) { m_storeMs = ms; }

    // Takes a block of the transfer; false for any other block.
    bool Take(const SimBlock &block, QList<SimBlock> &replies);

    std::optional<QByteArray> File(const QByteArray &name) const;
    // Data blocks taken by the transfer that runs, 0 when none runs.
    int DataBlocksOfTransfer() const;
    // The folder's file name of a device file: its characters other than letters, digits, '.',
    // '-' and '_' become '_' ("#Config" is "_Config"), so that no name leaves the folder.
    static QString FolderName(const QByteArray &name);

private:
    struct Transfer
    {
        bool Open = false;
        bool Writing = false;
        std::uint8_t Handle = 0;
        QByteArray Name;
        std::uint32_t Size = 0;
        QByteArray Content;
        int DataBlocks = 0;
        bool Broken = false; // a block out of order or too long: the end is refused
        QByteArray BrokenWhy;
    };

    void Start(const SimBlock &block, QList<SimBlock> &replies);
    void Data(const SimBlock &block);
    void End(const SimBlock &block, QList<SimBlock> &replies);
    SimBlock EndAnswer(std::uint8_t requestHandle, std::uint32_t status, const QByteArray &text) const;
    void Keep(const QByteArray &name, const QByteArray &content);
    void Tell(const QString &line) const;

    const QString m_folder;
    Check m_check;
    Later m_later;
    Notice m_notice;
    int m_storeMs = 0;
    mutable std::mutex m_mutex;
    std::map<QByteArray, QByteArray> m_files;
    Transfer m_transfer;
    std::uint8_t m_nextHandle = 0;
};

} // namespace DevSim
