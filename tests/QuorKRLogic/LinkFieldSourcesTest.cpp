// The link fields bound to the sources of a project: the same source assigned again, drops on a
// field bound to nothing, the logic field's device prefix, what binding a plain reference or a
// stream name makes of the audio field, and the typing of a stream name.
#include "LogicSourceFixture.h"

#include "IQuorSourceFrame.h"
#include "TQuorAudioLink.h"
#include "TQuorLogicLink.h"

#include "Colortools.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEdit_Label.h"

#include "KRClasses.h"
#include "QuorStreamNameIDDef.h"
#include "StreamNameID.h"

#include "CharFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>

#include <functional>
#include <optional>

using namespace krtest;

namespace {

// Keeps each target in the order it was told, so a test can check how often the frame was
// addressed and by which field.
struct TRecordingFrame : QObject, IQuorSourceFrame
{
    void SetTarget(QObject* target) override { targets.push_back(target); }
    std::vector<QObject*> targets;
};

// The stream names of the test: small letters and the '@'; no digits and no dot.
const Bo_ns::TCharFilter StreamChars(u"StreamChars", u"abcdefghijklmnopqrstuvwxyz@", Bo_ns::cfuTyping);

// Holds one audio source, a sink and a logic holder that refer to sources, and a stream name.
// Fresh() builds the fields under test, the helpers send them synthetic events, and the handlers
// play the part of the owner who hears of changes and stores names.
class LinkFieldSources : public LogicSourceTest
{
protected:
    void SetUp() override
    {
        LogicSourceTest::SetUp();
        // A single mono audio ID is created, so GetAudioID(0, 0) is the one audio source the tests
        // refer to.
        sources = std::make_unique<TAudioSource>(
            studio, std::vector<TAudioIDCreationInfo>{Mono(AT_OUTPUTFCT, true)}, 41);
        sink = std::make_unique<TAudioSink>(studio, 42);
        // The sink starts out assigned, so a field bound to it has a real source to show.
        sink->source.SetFromAudioID(*sources->GetAudioID(0, 0));
        holder = std::make_unique<TLogicHolder>(studio, 43);
        // Made before the stream name, which is constructed with a reference to it. TearDown
        // resets the name and leaves the definition to the fixture's destruction, so the
        // definition outlives the name.
        definition = std::make_unique<TQuorStreamNameIDDef>(127, 64, &StreamChars);
        name = std::make_unique<TStreamNameID>(nullptr, *definition, QStringLiteral("cam@stage"));
    }
    void TearDown() override
    {
        // The fields go before the shared empty references they may hold.
        audio.reset();
        logic.reset();
        name.reset();
        holder.reset();
        sink.reset();
        sources.reset();
        LogicSourceTest::TearDown();
    }
    // New fields aimed at the frame; the owner counts the events and stores typed names.
    void Fresh()
    {
        // Replacing both fields drops pending sources, modified marks and options left by an
        // earlier case. The values they are bound to are not reset here.
        audio = std::make_unique<TQuorAudioLink>();
        logic = std::make_unique<TQuorLogicLink>();
        frame.targets.clear();
        idChanges = 0;
        textChanges = 0;
        audio->SetSourceFrame(&frame);
        logic->SetSourceFrame(&frame);
        // Both fields count into the same variable, so a test should act on one field at a time if
        // the number is to tell anything.
        audio->OnIDChange = [this](QObject*) { ++idChanges; };
        logic->OnIDChange = [this](QObject*) { ++idChanges; };
        // The field reports a committed text and the owner writes it into the bound name. For a
        // field bound to a plain reference GetStreamNameID() gives null and the event is just
        // counted.
        audio->OnTextChange = [this](QObject*) {
            ++textChanges;
            if (Krd_ns::TStreamNameID* bound = audio->GetStreamNameID())
                bound->SetText(audio->text());
        };
    }
    // The field bound to the stream name, the focus come to it.
    void TypingInto()
    {
        // The binding comes before the focus event, so the field is already editable when editing
        // starts. The event is sent directly, which needs neither a shown window nor real keyboard
        // focus.
        audio->SetAudioID(name.get());
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(audio.get(), &in);
    }
    // A key pressed and let go in the field, with the text the platform gives it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        KeyInto(audio.get(), key, modifiers);
    }
    // Static and given its target, so it can also type into a field without the focus event that
    // TypingInto() sends.
    static void KeyInto(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QString text;
        // Tested before the plain letters, otherwise Ctrl+V would arrive as "v". The letter's
        // distance from A plus one gives the control character: V is 21 + 1 = 22, X is 24 and C is
        // 3.
        if (modifiers.testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(key - Qt::Key_A + 1);
        else if (key == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Backspace)
            text = QStringLiteral("\b");
        else if (key == Qt::Key_Escape)
            text = QChar(27);
        else if (key == Qt::Key_Delete)
            text = QChar(127);
        else if (key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(key - Qt::Key_A + 'a');
        else
            text = QChar(key);
        // Press and release carry the same text and are delivered synchronously, so the field has
        // handled the key when this function returns.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(field, &release);
    }
    // The counterpart of TypingInto(): losing the focus is the second way, besides Enter, in which
    // a typed name is committed.
    void Leave()
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(audio.get(), &out);
    }
    // Goes straight to the drop without a hover before it, so the field's own handling of the drop
    // decides the result.
    static void DropOn(TQuorLinkEdit* field, Bo_ns::IQuorEditObject* carried)
    {
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(carried, false, nullptr);
        field->OnDragDrop(&drag, QPoint());
    }

    std::unique_ptr<TAudioSource> sources;
    std::unique_ptr<TAudioSink> sink;
    std::unique_ptr<TLogicHolder> holder;
    std::unique_ptr<TQuorStreamNameIDDef> definition;
    std::unique_ptr<TStreamNameID> name;
    std::unique_ptr<TQuorAudioLink> audio;
    std::unique_ptr<TQuorLogicLink> logic;
    TRecordingFrame frame;
    int idChanges = 0;
    int textChanges = 0;
};

// Runs a table of cases. Each prepares a field, performs one act and compares what the act alone
// caused: events, frame calls, pending source, text, modified mark and background.
TEST_F(LinkFieldSources, EdgeCases)
{
    // Detached values, so the loop can put the source back into the sink, and a case can assign an
    // equal one, whatever happened to the sink in between.
    const TAudioID bound = sources->GetAudioID(0, 0)->Detached();
    const TAudioID other = sources->GetAudioID(0, 0)->Detached();
    const QString otherText = other.GetDisplayName(false, true, false, false);
    // Guards the forced assignment below: if both texts were the same, the field could not show
    // whether it displays the new source or the empty one.
    ASSERT_NE(otherText, Krd_ns::EmptyAudioID()->GetDisplayName(false, true, false, false));
    // The same system function on two devices. The logic holder belongs to studio, so the first is
    // a source of its own device and the second a foreign one.
    TLogicID studioRunning = Candidate(studio->SystemFunction(3));
    TLogicID remoteRunning = Candidate(remote->SystemFunction(3));

    struct TSeen
    {
        int idChanges;
        int textChanges;
        int frameTargets;
        // True when GetPendingID() returns the same address before and after the act, which
        // includes null both times.
        bool pendingKept;
        std::optional<QString> text; // none: the text before
        bool modified;
        int32_t colour;
    };
    enum TField
    {
        Audio,
        Logic
    };
    // setUp runs before the counters are cleared and act after it, so events raised by the
    // preparation do not count in seen.
    struct Case
    {
        const char* name;
        TField field;
        std::function<void()> setUp;
        std::function<void()> act;
        TSeen seen;
    };
    // The three backgrounds tell the states apart: face for a read-only field, window for an
    // editable one at rest, pending for typed text that is not yet committed.
    const int32_t face = Quorpaint_ns::clBtnFace;
    const int32_t window = Quorpaint_ns::clWindow;
    const int32_t pending = EditPendingColor;
    // The clipboard is shared by the whole application, so each paste case sets its own text right
    // before the key.
    QClipboard* clipboard = QApplication::clipboard();
    const Case cases[] = {
        {"audio: the bound source again, not forced",
         Audio,
         [&] { audio->SetAudioID(&sink->source); },
         [&] {
             // A different object with an equal source. No change is reported and the pending
             // source stays, but the frame is still told once.
             TAudioID again = bound;
             audio->AssignAudioID(&again, false);
         },
         {0, 0, 1, true, std::nullopt, false, face}},
        {"audio: another source, forced; the field keeps its own copy",
         Audio,
         [&] {
             // The sink is emptied first, so the assignment that follows is a real change and not
             // the bound source again.
             sink->source.Clear();
             audio->SetAudioID(&sink->source);
         },
         [&] {
             // The assigned object is destroyed before the display is refreshed. The text can
             // still be shown because the field kept a copy and not the caller's pointer.
             auto gone = std::make_unique<TAudioID>(other);
             audio->AssignAudioID(gone.get(), true);
             gone.reset();
             audio->UpdateDisplay();
         },
         {1, 1, 1, false, otherText, false, face}},
        {"logic: the bound source again, not forced",
         Logic,
         [&] {
             // The same function is put into the holder that the act then assigns, so the unforced
             // assignment finds nothing new.
             holder->source.SetValue(studio->SystemFunction(3));
             logic->SetLogicID(&holder->source);
         },
         [&] { logic->AssignLogicID(&studioRunning, false); },
         {0, 0, 1, true, std::nullopt, false, face}},
        {"logic: dropped on a field bound to nothing",
         Logic,
         [] {},
         [&] { DropOn(logic.get(), remoteRunning.GetEditObject()); },
         {0, 0, 1, false, QStringLiteral("(not assigned)"), false, face}},
        {"logic: dropped on a bound field",
         Logic,
         [&] { logic->SetLogicID(&holder->source); },
         [&] { DropOn(logic.get(), remoteRunning.GetEditObject()); },
         {1, 0, 1, false, std::nullopt, false, face}},
        {"logic: a source of the owning device, ShowDevice on",
         Logic,
         [&] { logic->SetShowDevice(true); },
         [&] {
             // A source of the holder's own device is shown without a prefix, even though
             // ShowDevice was switched on before binding.
             holder->source.SetValue(studio->SystemFunction(3));
             logic->SetLogicID(&holder->source);
         },
         {0, 0, 0, true, QStringLiteral("Device Running"), false, face}},
        {"logic: a source of another device, ShowDevice off",
         Logic,
         [] {},
         [&] {
             // The foreign device's name appears although ShowDevice is off, so together with the
             // case above the prefix follows the source's device. Binding alone raises no event
             // and does not address the frame.
             holder->source.SetValue(remote->SystemFunction(3));
             logic->SetLogicID(&holder->source);
         },
         {0, 0, 0, true, QStringLiteral("Remote.Device Running"), false, face}},
        {"stream: Enter (13) without a change",
         Audio,
         [&] { TypingInto(); },
         [&] { Key(Qt::Key_Return); },
         {0, 0, 0, true, QStringLiteral("cam@stage"), false, window}},
        {"stream: typed, then Enter (13)",
         Audio,
         [&] { TypingInto(); },
         [&] {
             // The key alone would leave the pending colour. Enter then reports one text change,
             // clears the modified mark and brings back the window colour.
             Key(Qt::Key_X);
             Key(Qt::Key_Return);
         },
         {0, 1, 0, true, QStringLiteral("cam@stagex"), false, window}},
        {"stream: Backspace (8)",
         Audio,
         [&] { TypingInto(); },
         [&] { Key(Qt::Key_Backspace); },
         {0, 0, 0, true, QStringLiteral("cam@stag"), true, pending}},
        {"stream: Escape (27)",
         Audio,
         [&] { TypingInto(); },
         [&] { Key(Qt::Key_Escape); },
         {0, 0, 0, true, QStringLiteral("cam@stage"), true, pending}},
        {"stream: the dot (46), which the filter lacks",
         Audio,
         [&] { TypingInto(); },
         [&] { Key(Qt::Key_Period); },
         {0, 0, 0, true, QStringLiteral("cam@stage."), true, pending}},
        {"stream: a character the filter refuses is swallowed",
         Audio,
         [&] { TypingInto(); },
         [&] { Key(Qt::Key_1); },
         {0, 0, 0, true, QStringLiteral("cam@stage"), false, window}},
        {"stream: Delete",
         Audio,
         [&] { TypingInto(); },
         [&] {
             // Delete takes the character after the cursor, so the cursor goes to the start and
             // "cam@stage" loses its "c".
             audio->setCursorPosition(0);
             Key(Qt::Key_Delete);
         },
         {0, 0, 0, true, QStringLiteral("am@stage"), true, pending}},
        {"stream: Ctrl+V (22) over a text the filter takes",
         Audio,
         [&] { TypingInto(); },
         [&] {
             // The current text passes the filter, so the paste goes in at the cursor: "cam@stage"
             // becomes "cam@stagexy".
             clipboard->setText(QStringLiteral("xy"));
             Key(Qt::Key_V, Qt::ControlModifier);
         },
         {0, 0, 0, true, QStringLiteral("cam@stagexy"), true, pending}},
        {"stream: Ctrl+V (22) over a text the filter refuses empties it first",
         Audio,
         [&] {
             // The digit in "cam1" is not in the filter. The field is bound first, because binding
             // sets the text to the stored name and would overwrite this one.
             TypingInto();
             audio->setText(QStringLiteral("cam1"));
         },
         [&] {
             // Since the old text is refused as a whole, the paste replaces it: the result is "xy"
             // and not "cam1xy".
             clipboard->setText(QStringLiteral("xy"));
             Key(Qt::Key_V, Qt::ControlModifier);
         },
         {0, 0, 0, true, QStringLiteral("xy"), true, pending}},
        {"stream: Ctrl+X (24)",
         Audio,
         [&] { TypingInto(); },
         [&] {
             // Cutting the whole text leaves an empty field that counts as modified. The empty
             // name is not reported until it is committed.
             audio->selectAll();
             Key(Qt::Key_X, Qt::ControlModifier);
         },
         {0, 0, 0, true, QString(), true, pending}},
        {"stream: Ctrl+C (3)",
         Audio,
         [&] { TypingInto(); },
         [&] {
             // Copying is let through but is no edit, so the text, the modified mark and the
             // colour stay as they were.
             audio->selectAll();
             Key(Qt::Key_C, Qt::ControlModifier);
         },
         {0, 0, 0, true, QStringLiteral("cam@stage"), false, window}},
        {"stream: typed, then left: committed",
         Audio,
         [&] { TypingInto(); },
         [&] {
             Key(Qt::Key_X);
             Leave();
         },
         {0, 1, 0, true, QStringLiteral("cam@stagex"), false, window}},
        {"stream: a paste the filter refuses, then left: the stored name again",
         Audio,
         [&] { TypingInto(); },
         [&] {
             // A paste is not filtered character by character, so the refused text does get into
             // the field. The check comes on leaving: no text change is reported and the stored
             // name returns.
             clipboard->setText(QStringLiteral("1.2"));
             Key(Qt::Key_V, Qt::ControlModifier);
             // A failing ASSERT leaves just this lambda. The loop goes on with its comparisons and
             // with the next case.
             ASSERT_EQ(audio->text(), QStringLiteral("cam@stage1.2"));
             Leave();
         },
         {0, 0, 0, true, QStringLiteral("cam@stage"), false, window}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases commit names and change the holder and the sink, so all three are put back
        // before the new fields are made and bound.
        name->SetText(QStringLiteral("cam@stage"));
        holder->source.SetValue(0);
        sink->source.SetFromAudioID(bound);
        Fresh();
        c.setUp();
        QLineEdit* field = c.field == Audio ? static_cast<QLineEdit*>(audio.get()) : logic.get();
        // The two fields have pending sources of different types, so the addresses are compared as
        // untyped pointers. They are not dereferenced, since the act may have replaced the object.
        const void* pendingBefore =
            c.field == Audio ? static_cast<const void*>(audio->GetPendingID()) : logic->GetPendingID();
        const QString textBefore = field->text();
        // Cleared after setUp, because binding, focus and earlier assignments may already have
        // raised events or addressed the frame.
        idChanges = 0;
        textChanges = 0;
        frame.targets.clear();
        c.act();
        const void* pendingAfter =
            c.field == Audio ? static_cast<const void*>(audio->GetPendingID()) : logic->GetPendingID();
        EXPECT_EQ(idChanges, c.seen.idChanges);
        EXPECT_EQ(textChanges, c.seen.textChanges);
        EXPECT_EQ(int(frame.targets.size()), c.seen.frameTargets);
        // Whatever the number of calls, each has to name the field that acted and not the other
        // one, which shares the frame.
        for (QObject* target : frame.targets)
            EXPECT_EQ(target, static_cast<QObject*>(field));
        EXPECT_EQ(pendingAfter == pendingBefore, c.seen.pendingKept);
        // An absent text means the text from before the act. An empty QString is a value of its
        // own, as in the Ctrl+X case, and demands an empty field.
        EXPECT_EQ(field->text(), c.seen.text.value_or(textBefore));
        // Read from the audio field in the logic cases too. There it is fresh and untouched, so
        // those cases expect false.
        EXPECT_EQ(audio->IsModified(), c.seen.modified);
        EXPECT_EQ(EditBackground(field), c.seen.colour);
    }
    // A committed name is the owner's to store; one that was not stays as it was.
    Fresh();
    // The stored name is still "cam@stage", because the last case of the table was not committed.
    // Typing z and Enter therefore stores "cam@stagez".
    TypingInto();
    Key(Qt::Key_Z);
    Key(Qt::Key_Return);
    EXPECT_EQ(name->GetText(), QStringLiteral("cam@stagez"));
}

TEST_F(LinkFieldSources, TheLogicFieldTakesWhatItsReferenceAccepts)
{
    // A system function of its own device is a source a device's reference takes; a drag that
    // carries an audio reference is not for this field.
    TLogicID running = Candidate(studio->SystemFunction(3));
    // Checks first that the reference itself takes the source, so a refusal by the field further
    // down would be the field's own doing.
    ASSERT_TRUE(holder->source.IsAccepted(&running, false));
    Fresh();
    logic->SetLogicID(&holder->source);
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    drag.AddObject(running.GetEditObject(), false, nullptr);
    bool accept = false;
    logic->OnDragOver(&drag, QPoint(), accept);
    EXPECT_TRUE(accept);
    TAudioID plain = sources->GetAudioID(0, 0)->Detached();
    TQuorEditCtrlDragObject audioDrag(nullptr, nullptr);
    audioDrag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&plain), false, nullptr);
    // accept still holds true from the first drag, so the false expected next shows that the field
    // writes its refusal and does not just leave the variable alone.
    logic->OnDragOver(&audioDrag, QPoint(), accept);
    EXPECT_FALSE(accept);
    // The owner reads the pending source while it hears of it.
    quint32 seen = 0;
    // Replaces the counting handler from Fresh(). Reading the pending source inside the handler
    // shows that the field stores it before it tells the owner.
    logic->OnIDChange = [&](QObject*) { seen = logic->GetPendingID()->GetValue(); };
    logic->OnDragDrop(&drag, QPoint());
    EXPECT_EQ(seen, running.GetValue());
    // The field never writes the edited value itself.
    EXPECT_FALSE(holder->source.IsAssigned());
}

TEST_F(LinkFieldSources, BindingDecidesWhetherTheAudioFieldIsEditable)
{
    Fresh();
    // A plain reference: read-only, the options cleared, no validator.
    audio->SetShowStereo(true);
    // Both options are switched on before the binding, otherwise the checks could not tell cleared
    // options from ones that were never set.
    audio->SetShowDevice(true);
    audio->SetAudioID(&sink->source);
    EXPECT_TRUE(audio->isReadOnly());
    EXPECT_FALSE(audio->GetShowStereo());
    EXPECT_FALSE(audio->GetShowDevice());
    EXPECT_EQ(audio->GetValidator(), nullptr);
    EXPECT_EQ(EditBackground(audio.get()), Quorpaint_ns::clBtnFace);
    EXPECT_EQ(audio->GetPendingID(), nullptr);
    EXPECT_EQ(audio->text(), sink->source.GetDisplayName(false, true, false, false));
    // With the device shown the text grows by the device's name.
    audio->SetShowDevice(true);
    // Switching the option after the binding takes effect at once, without a call to
    // UpdateDisplay().
    EXPECT_EQ(audio->text(), sink->source.GetDisplayName(false, true, true, false));
    EXPECT_NE(audio->text(), sink->source.GetDisplayName(false, true, false, false));
    // A text longer than the field shows from its start.
    audio->resize(20, audio->height());
    // Resizing does not change the text, so the display is refreshed explicitly before the cursor
    // is expected at 0.
    audio->UpdateDisplay();
    EXPECT_EQ(audio->cursorPosition(), 0);

    // A stream name: editable in the window colour, its filter the validator; the options stay.
    audio->SetShowStereo(true);
    audio->SetAudioID(name.get());
    EXPECT_FALSE(audio->isReadOnly());
    EXPECT_TRUE(audio->GetShowStereo());
    // Compared by address: the field uses the definition's filter object itself as its validator.
    EXPECT_EQ(audio->GetValidator(), &StreamChars);
    EXPECT_EQ(EditBackground(audio.get()), Quorpaint_ns::clWindow);
    EXPECT_EQ(audio->GetStreamNameID(), name.get());
    // A stream name is no plain audio reference, so GetAudioID() answers with the shared empty
    // reference and not with null.
    EXPECT_EQ(audio->GetAudioID(), Krd_ns::EmptyAudioID());
    EXPECT_EQ(audio->text(), QStringLiteral("cam@stage"));
    // An unassigned source in the editable field shows nothing ...
    TAudioID none(0u, TAudioID::OptionSilent);
    // A forced assignment of an unassigned source clears the shown text, although the bound name
    // still holds "cam@stage".
    audio->AssignAudioID(&none, true);
    EXPECT_EQ(audio->text(), QString());
    // ... and in a read-only field the reference's own unassigned text.
    audio->SetAudioID(nullptr);
    EXPECT_TRUE(audio->isReadOnly());
    EXPECT_EQ(audio->GetAudioID(), Krd_ns::EmptyAudioID());
    // Makes sure that the comparison after it is not one between two empty texts.
    EXPECT_FALSE(audio->text().isEmpty());
    EXPECT_EQ(audio->text(), Krd_ns::EmptyAudioID()->GetDisplayName(false, true, false, false));
    // Bound to a plain reference again, typing changes nothing.
    audio->SetAudioID(&sink->source);
    textChanges = 0;
    const QString shown = audio->text();
    // Neither the letter nor Enter may get through: the shown text stays and no commit is
    // reported, so the owner is not asked to store anything.
    KeyInto(audio.get(), Qt::Key_X);
    KeyInto(audio.get(), Qt::Key_Return);
    EXPECT_EQ(audio->text(), shown);
    EXPECT_EQ(textChanges, 0);
}

} // namespace
