// Registered message texts of the trace-message engine and how they are shown:
// through the message form on the main thread, or answered from their answer
// letters when the program runs unattended.

#include "TQuorInfoFormatter.h"

#include "MainThread.h"
#include "TQuorMessagePresenter.h"
#include "TQuorMsgFormSynch.h"

#include <vector>

namespace Quorinfo_ns {

namespace {

// Answer of MessageTextArgs for an id that was not registered; an id registered with a null text
// gives an empty string instead.
const char16_t kUnknownError[] = u"Unknown error";

const char16_t kInternalMessageText[] =
    u"QUOR INTERNAL MESSAGE\n\n"
    u"Während des Programmlaufs wurden Fehler aufgezeichnet. Sie stehen in der Datei\n\n%s\n\n"
    u"Bitte informieren Sie den OSTREL-Kundendienst darüber und senden Sie ihm diese Datei.\n"
    u"Die Datei ersetzt die bisherigen Meldungen über fehlgeschlagene Zusicherungen.";

// Table B, then table A, in the order the engine registers them.
std::vector<TQuorMessageEntry> engineTableB()
{
    // Static because the table below keeps only the pointer from utf16(); a local string would
    // leave it dangling once this function returns.
    static const QString help = TQuorInfoFormatter::DebugHelpText();
    return {
        {0xA1000006, u"Could not create the message form."},
        {0xA1000005, u"An empty message list was assigned."},
        {0x81000002, u"Severity: %u\nType: %u\nModule: %u\nCode: %u"},
        {0xA1000007, u"Duplicate message %x:\n\nold text: %s\n\nnew text: %s"},
        {TQuorInfoFormatter::kDebugHelpMessage, reinterpret_cast<const char16_t *>(help.utf16())},
        {0x41000003, nullptr},
        {0x81000008, kInternalMessageText},
        {0xA1000009, u"An exception occurred in the application.\nPlease restart %s.\n"
                     u"A dump file was created in the start folder of the application."},
    };
}

const TQuorMessageEntry kEngineTableA[] = {
    {0x43000001, u"%s +"},
    {0x43000002, u"%s -"},
    {0xA1000001, u"%s"},
};

// Compares by content, so the same text registered from two tables is no duplicate. Null equals
// only null, not an empty text.
bool sameText(const char16_t *a, const char16_t *b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return QStringView(a) == QStringView(b);
}

} // namespace

void TQuorInfoFormatter::RegisterEngineMessages()
{
    static const std::vector<TQuorMessageEntry> tableB = engineTableB();
    RegisterMessages(tableB.data(), int(tableB.size()));
    RegisterMessages(kEngineTableA, int(std::size(kEngineTableA)));
}

// Stores the table's text pointers without copying the texts, so these must stay alive as long as
// the engine uses them. For an id already known the new text wins; a differing old one is
// reported, but the answer is still true. False means a null or empty table.
bool TQuorInfoFormatter::RegisterMessages(const TQuorMessageEntry *table, int count)
{
    if (!table || count <= 0) {
        ShowMessageById(kEmptyMessageList, QString());
        return false;
    }
    struct Duplicate
    {
        std::uint32_t id;
        const char16_t *oldText;
        const char16_t *newText;
    };
    // Gathered first and shown later, because the text lookup in MessageTextArgs takes m_msgLock
    // as well.
    std::vector<Duplicate> duplicates;
    {
        std::lock_guard msg(m_msgLock);
        for (int i = 0; i < count; ++i) {
            // The old text has to be read before the store below replaces it. The same check
            // catches an id listed twice in one table with two texts.
            const auto it = m_messageTexts.find(table[i].Id);
            if (it != m_messageTexts.end() && !sameText(it->second, table[i].Text))
                duplicates.push_back({table[i].Id, it->second, table[i].Text});
            m_messageTexts[table[i].Id] = table[i].Text;
        }
    }
    // Shown after the lock is given back: a modal form must not keep every
    // other thread's trace lines waiting.
    for (const Duplicate &d : duplicates)
        ShowMessageById(kDuplicateMessage, QString(), d.id, d.oldText ? d.oldText : u"",
                        d.newText ? d.newText : u"");
    return true;
}

QString TQuorInfoFormatter::MessageTextArgs(std::uint32_t id, std::span<const platform::FormatArg> args)
{
    const char16_t *text = nullptr;
    bool known = false;
    {
        // Only the pointer is fetched under the lock; the formatting runs outside it.
        std::lock_guard msg(m_msgLock);
        const auto it = m_messageTexts.find(id);
        if (it != m_messageTexts.end()) {
            known = true;
            text = it->second;
        }
    }
    if (!known)
        return QString::fromUtf16(kUnknownError);
    if (!text)
        return QString();
    // If the formatter throws, the raw text is answered with its placeholders, so the message
    // itself is not lost.
    try {
        return platform::WideFormat::format(QStringView(text), args);
    } catch (...) {
        return QString::fromUtf16(text);
    }
}

int TQuorInfoFormatter::ShowMessageByIdArgs(std::uint32_t id, const QString &letters,
                                            std::span<const platform::FormatArg> args)
{
    return ShowMsg(id, MessageTextArgs(id, args), letters);
}

// Puts the id in front as eight hex digits: 0x43000001 with the argument Load gives "43000001:
// Load +".
QString TQuorInfoFormatter::FormatMessageTextArgs(std::uint32_t id, std::span<const platform::FormatArg> args)
{
    return platform::WideFormat::sprintf(u"%08X: ", id) + MessageTextArgs(id, args);
}

// Answers in place of the form when dialogs are off. Letters "YN" set 7 for N and then 6 for Y, so
// the answer is 6; "RC" ends with 2. Without a known letter it is 0.
int TQuorInfoFormatter::AnswerFromLetters(std::uint32_t id, const QString &text, const QString &letters)
{
    Q_UNUSED(id);
    // The last of A, R, C, N, O, Y (in this order) that occurs wins.
    static constexpr struct
    {
        char16_t letter;
        int result;
    } order[] = {{u'A', 3}, {u'R', 4}, {u'C', 2}, {u'N', 7}, {u'O', 1}, {u'Y', 6}};
    int result = 0;
    for (const auto &o : order)
        if (letters.contains(QChar(o.letter)))
            result = o.result;
    Print(0x20004, u"Displayed message: \"%s\" Result: %d", text, result);
    return result;
}

int TQuorInfoFormatter::ShowMsg(std::uint32_t id, const QString &text, const QString &letters)
{
    if (m_noDialog.load())
        return AnswerFromLetters(id, text, letters);
    TQuorMsgFormSynch request;
    // The top three bits of the id are the kind: 0xA1000001 gives 5, 0x81000002 gives 4. The form
    // picks its icon and caption by it.
    request.Kind = int(id >> 29);
    request.Text = text;
    request.Letters = letters;
    request.Id = id;
    try {
        const TQuorMessagePresenter presenter = MessagePresenter();
        if (!presenter.ShowForm)
            throw 0; // no form in this process
        if (platform::MainThread::isCurrent()) {
            request.Result = presenter.ShowForm(request.Kind, text, id, letters);
        } else {
            // The worker waits until the main thread has shown and closed the form.
            platform::MainThread::synchronize([&request] { request.DisplaySynch(); });
        }
    } catch (...) {
        // Goes to the debug output and not through ShowMsg, which would run into the same failure
        // again.
        DebugOut(FormatMessageText(kFormNotCreated));
        return 0;
    }
    return request.Result;
}

void TQuorInfoFormatter::EnableMessageDialogs(bool on)
{
    // The flag is stored inverted. ShowMsg reads it once at its start, so a form already open
    // stays.
    m_noDialog.store(!on);
}

} // namespace Quorinfo_ns
