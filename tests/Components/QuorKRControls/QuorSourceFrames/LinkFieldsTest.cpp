// The link fields before anything is bound: their look and text, and the road of drops from the
// drag layer to their drag handlers; the frame seam that makes a field its frame's target.
#include "IQuorSourceFrame.h"
#include "TQuorAudioLink.h"
#include "TQuorLogicLink.h"
#include "TQuorPotLink.h"

#include "Colortools.h"
#include "QuorColorConverter.h"
#include "TQuorDragMimeData.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEdit_Label.h"

#include "AudioID.h"
#include "ILogicID.h"
#include "IPotID.h"
#include "KRClasses.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the same checks over the audio, logic and pot link fields through a table whose rows build
// a field and judge its IDs, so one test body serves the three kinds. The tests read a new field's
// look, send it Qt drag and drop events, and call its drag handlers directly with drag objects
// that hold nothing or too much. The last test works without the table: it ties two fields to a
// frame that records its targets, then destroys the frame before the fields.
struct TRecordingFrame : QObject, IQuorSourceFrame
{
    void SetTarget(QObject* target) override { targets.push_back(target); }
    // Calls are kept in order and with repeats, so a test can compare who called and how often.
    std::vector<QObject*> targets;
};

struct TKind
{
    const char* name;
    // Builds a new field on each call, so handlers set in one test do not reach the next.
    std::function<std::unique_ptr<TQuorLinkEdit>()> make;
    // The field's bound and pending IDs are the shared empty one of its kind.
    std::function<bool(TQuorLinkEdit*)> boundAndPendingEmpty;
};

const TKind Kinds[] = {
    {"audio", [] { return std::make_unique<TQuorAudioLink>(); },
     [](TQuorLinkEdit* field) {
         // The cast is unchecked. It holds because make in the same row builds this very class; a
         // row that mixed two classes would be undefined behaviour.
         auto* link = static_cast<TQuorAudioLink*>(field);
         return link->GetAudioID() == Krd_ns::EmptyAudioID() &&
                link->GetPendingID() == Krd_ns::EmptyAudioID() && !link->GetShowStereo() &&
                !link->GetShowDevice() && !link->GetStreamNameID();
     }},
    {"logic", [] { return std::make_unique<TQuorLogicLink>(); },
     [](TQuorLinkEdit* field) {
         auto* link = static_cast<TQuorLogicLink*>(field);
         return link->GetLogicID() == Krd_ns::EmptyLogicID() &&
                link->GetPendingID() == Krd_ns::EmptyLogicID() && !link->GetShowDevice();
     }},
    {"pot", [] { return std::make_unique<TQuorPotLink>(); },
     [](TQuorLinkEdit* field) {
         auto* link = static_cast<TQuorPotLink*>(field);
         return link->GetPotID() == Krd_ns::EmptyPotID() && link->GetPendingID() == Krd_ns::EmptyPotID() &&
                !link->GetShowStereo() && !link->GetShowDevice();
     }},
};

TEST(LinkFields, StartFlatReadOnlyAndNotAssigned)
{
    for (const TKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<TQuorLinkEdit> field = kind.make();
        // A field without an ID shows this text rather than an empty line.
        EXPECT_EQ(field->text(), QStringLiteral("(not assigned)"));
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->isEnabled());
        // No tab stop, and no frame: the flat look.
        EXPECT_FALSE(field->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(field->hasFrame());
        EXPECT_EQ(EditBackground(field.get()), Quorpaint_ns::clBtnFace);
        // The palette's Base role is what Qt paints behind the text of a line edit, so the colour
        // is checked there as well as through the helper.
        EXPECT_EQ(field->palette().color(QPalette::Base), Quorpaint_ns::ToQColor(Quorpaint_ns::clBtnFace));
        EXPECT_TRUE(field->acceptDrops());
        EXPECT_TRUE(kind.boundAndPendingEmpty(field.get()));
        // The field brings its own drag handlers, while the change callback stays empty until an
        // owner sets it.
        EXPECT_TRUE(field->OnDragOver && field->OnDragDrop);
        EXPECT_FALSE(field->OnIDChange);
    }
}

TEST(LinkFields, OnlyTheProgramsDragObjectsReachTheDragHandlers)
{
    for (const TKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<TQuorLinkEdit> field = kind.make();
        std::vector<TQuorEditCtrlDragObject*> asked;
        std::vector<TQuorEditCtrlDragObject*> dropped;
        // Captured by reference, so the loop below can change the handler's answer without
        // installing it again.
        bool answer = false;
        // This replaces the field's own handler: the test covers the way of the events to the
        // handlers, not the field's rule for accepting.
        field->OnDragOver = [&](TQuorEditCtrlDragObject* source, const QPoint&, bool& accept) {
            asked.push_back(source);
            accept = answer;
        };
        field->OnDragDrop = [&](TQuorEditCtrlDragObject* source, const QPoint&) {
            dropped.push_back(source);
        };
        // The mime data is built on the address of drag. Locals die in reverse order, so drag has
        // to be declared first to outlive it.
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        TQuorDragMimeData own(&drag);
        QMimeData foreign;
        foreign.setText(QStringLiteral("Mic 1"));
        const QPoint at(4, 4);

        // Text from elsewhere is refused without asking.
        QDragEnterEvent fromOutside(at, Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field.get(), &fromOutside);
        EXPECT_FALSE(fromOutside.isAccepted());
        QDropEvent dropFromOutside(at, Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the drop although the enter was refused, which Qt's own drag handling
        // would not do. The drop must therefore be refused by itself.
        QCoreApplication::sendEvent(field.get(), &dropFromOutside);
        EXPECT_TRUE(asked.empty());
        EXPECT_TRUE(dropped.empty());
        EXPECT_EQ(field->text(), QStringLiteral("(not assigned)"));

        // The program's own drag object: the handler's answer decides.
        for (const bool accept : {false, true}) {
            answer = accept;
            QDragEnterEvent enter(at, Qt::CopyAction, &own, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field.get(), &enter);
            EXPECT_EQ(enter.isAccepted(), accept);
        }
        // One question for each of the two passes and none for the foreign text. The handler
        // receives the original drag object, not a copy.
        EXPECT_EQ(asked, (std::vector<TQuorEditCtrlDragObject*>{&drag, &drag}));
        QDropEvent drop(at, Qt::CopyAction, &own, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field.get(), &drop);
        EXPECT_EQ(dropped, (std::vector<TQuorEditCtrlDragObject*>{&drag}));
    }
}

TEST(LinkFields, DropsOfNothingOrOfSeveralObjectsChangeNothing)
{
    // Two empty references: of the right kinds, but two of them.
    Krd_ns::TAudioID audio(0u, Krd_ns::TAudioID::OptionSilent);
    for (const TKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<TQuorLinkEdit> field = kind.make();
        int changes = 0;
        field->OnIDChange = [&](QObject*) { ++changes; };
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        // Starts as true, so a handler that merely left the flag alone would fail.
        bool accept = true;
        field->OnDragOver(&drag, QPoint(), accept);
        EXPECT_FALSE(accept);
        // Called in spite of the refusal above: the drop handler must check the objects itself.
        field->OnDragDrop(&drag, QPoint());
        drag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&audio), false, nullptr);
        drag.AddObject(static_cast<Bo_ns::IQuorEditObject*>(&audio), false, nullptr);
        // Set again, because the first question left it false.
        accept = true;
        field->OnDragOver(&drag, QPoint(), accept);
        EXPECT_FALSE(accept);
        field->OnDragDrop(&drag, QPoint());
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(drag.Objects().Size(), 2);
        EXPECT_TRUE(kind.boundAndPendingEmpty(field.get()));
    }
}

TEST(LinkFields, AFieldBecomesItsFramesTargetOnlyWhileTheFrameLives)
{
    TQuorAudioLink audio;
    TQuorLogicLink logic;
    // Held by pointer so that the frame can be destroyed while both fields still live.
    auto frame = std::make_unique<TRecordingFrame>();
    audio.SetSourceFrame(frame.get());
    logic.SetSourceFrame(frame.get());
    EXPECT_EQ(audio.GetSourceFrame(), frame.get());
    // Assigned the empty source again, not forced: no change, but the frame takes the field.
    audio.AssignAudioID(nullptr, false);
    logic.AssignLogicID(nullptr, false);
    EXPECT_EQ(frame->targets, (std::vector<QObject*>{&audio, &logic}));
    frame.reset();
    EXPECT_EQ(audio.GetSourceFrame(), nullptr);
    EXPECT_EQ(logic.GetSourceFrame(), nullptr);
    // No frame is left to take the field, and no expectation follows: the unforced and the forced
    // call only have to return.
    audio.AssignAudioID(nullptr, false);
    logic.AssignLogicID(nullptr, true);
}

} // namespace
