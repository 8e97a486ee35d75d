// The property editors of one object as a named GUI frame of its class describes them, in a
// started program on the seed database: a mic/line module's two frames and no object.
#include "WizardHostFixture.h"

#include "TEditControllerPropMan.h"
#include "TQuorEditorContainer.h"
#include "TXMLGUIFrm.h"

#include "IOUnit.h"
#include "QuorClass.h"

#include <QLabel>

#include <memory>

namespace {

class XMLGUIFrame : public WizardHostFixture
{
protected:
    void SetUp() override
    {
        WizardHostFixture::SetUp();
        unit = device->AddUnit(40);
        ASSERT_NE(unit, nullptr);
        const quint32 standard = 0;
        ASSERT_TRUE(unit->SetPartType(8427, &standard, nullptr, nullptr));
        parent = std::make_unique<QWidget>();
        parent->resize(740, 400);
        frame = new TXMLGUIFrm(parent.get());
        frame->resize(740, 400);
        parent->show();
    }
    void TearDown() override
    {
        // Gone before the program stops, which frees every window still open.
        parent.reset();
        WizardHostFixture::TearDown();
    }
    // The captions the page shows.
    QStringList Captions()
    {
        QStringList texts;
        for (QLabel* label : frame->findChildren<QLabel*>())
            if (label->isVisibleTo(frame) && !label->text().isEmpty())
                texts << label->text();
        texts.sort();
        return texts;
    }
    Bo_ns::IQuorClass* Object() { return dynamic_cast<Bo_ns::IQuorClass*>(unit->AsBO()); }

    std::unique_ptr<QWidget> parent;
    TXMLGUIFrm* frame = nullptr;
    Krd_ns::TIOUnit* unit = nullptr;
};

} // namespace

TEST_F(XMLGUIFrame, AnotherFrameNameRebuildsThePageForTheSameObject)
{
    EXPECT_EQ(frame->GetController()->GetEditMode(), cmEdit);
    frame->SetGUIFrame(QStringLiteral("GUI_FRAME_UNITOPTIONS"));
    frame->SetObject(Object(), true);
    frame->OnEnableFrame();
    EXPECT_TRUE(frame->GetEditorContainer()->IsActive());
    const uint32_t options = frame->GetEditorContainer()->GetCurrentFrameKey();
    EXPECT_NE(options, 0u);
    EXPECT_TRUE(Captions().contains("Output level:")) << qPrintable(Captions().join(u'|'));
    EXPECT_TRUE(Captions().contains("Module label:"));

    frame->SetGUIFrame(QStringLiteral("GUI_FRAME_UNITNAME"));
    const uint32_t name = frame->GetEditorContainer()->GetCurrentFrameKey();
    EXPECT_NE(name, 0u);
    EXPECT_NE(name, options);
    EXPECT_FALSE(Captions().contains("Output level:")) << qPrintable(Captions().join(u'|'));
    EXPECT_TRUE(Captions().contains("Module label:"));

    frame->OnDisableFrame();
    EXPECT_FALSE(frame->GetEditorContainer()->IsActive());
}

TEST_F(XMLGUIFrame, NoObjectLeavesAnEmptyPage)
{
    frame->SetGUIFrame(QStringLiteral("GUI_FRAME_UNITOPTIONS"));
    frame->OnEnableFrame();
    frame->SetObject(Object(), true);
    ASSERT_NE(frame->GetEditorContainer()->GetCurrentFrameKey(), 0u);
    frame->SetObject(nullptr, true);
    EXPECT_FALSE(Captions().contains("Output level:")) << qPrintable(Captions().join(u'|'));
    EXPECT_FALSE(Captions().contains("Module label:"));
}
