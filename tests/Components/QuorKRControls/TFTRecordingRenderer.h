/*
 * Stands in for the rendering library by keeping what it is told instead of drawing. The service
 * makes a renderer that is also its own element factory, and each Create call adds an element
 * under the given parent. A drawer's settings land in public fields, where a test or DumpTree
 * reads them back. Ownership runs down the tree: deleting an element deletes its children, and the
 * renderer deletes its root. Elements count themselves in the renderer's Live, so they must be
 * gone before the renderer is.
 */
#pragma once
// A rendering library in the test program: elements that keep every setting the drawers give
// them, a renderer that hands them out, and an OpenGL service that makes such renderers; and
// the dump of a drawer's element tree (id, kind, parent, geometry, colours by role, text, depth)
// that the tests compare with trees written by hand.
#include "IQuorServiceOpenGL.h"
#include "ISignal.h"
#include "ISlot.h"
#include "ITFTElem.h"
#include "ITFTElemFactory.h"
#include "ITFTElemValues.h"
#include "ITFTOffScreen.h"
#include "TFTRecordingSignals.h"
#include "TQuorAppServiceBase.h"

#include "TGLElemInfo.h"
#include "TQuorKRGLElemManager.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tfttest {

class RecordingElem final : public ITFTElem,
                            public ITFTColorSet,
                            public ITFTTextValue,
                            public ITFTFloatValue,
                            public ITFTSwitchValue,
                            public ITFTPicture,
                            public ITFTAuxControl,
                            public ITFTParamDisplay,
                            public ITFTEncoder,
                            public Quor::Signalslot::ISignal
{
public:
    // An element with a parent enters the parent's child list, and the parent deletes it later.
    // One made with a null parent belongs to nobody and stays until it is released.
    RecordingElem(int kind, RecordingElem* parent, int& live) : Kind(kind), Parent(parent), m_live(live)
    {
        ++m_live;
        if (Parent)
            Parent->Children.push_back(this);
    }
    // The order is fixed: the element's own signal fires first, while its children still exist,
    // then the children go, then the slots are let go. For area > text > button the signals fire
    // in just that order.
    ~RecordingElem()
    {
        // A slot may disconnect itself or others while it is invoked, which changes m_slots, so
        // the loop walks a copy. The search before each call skips slots that have left in the
        // meantime.
        const std::vector<Quor::Signalslot::ISlot*> listeners = m_slots;
        for (Quor::Signalslot::ISlot* slot : listeners)
            if (std::find(m_slots.begin(), m_slots.end(), slot) != m_slots.end())
                slot->Invoke(0, 0);
        // There is no erase here because each child's destructor takes itself out of this list,
        // which is what ends the loop.
        while (!Children.empty())
            delete Children.back();
        while (!m_slots.empty()) {
            Quor::Signalslot::ISlot* slot = m_slots.back();
            // The slot leaves the list before it is told, so if it calls Disconnect on this signal
            // in return, nothing is found and nothing happens twice.
            m_slots.pop_back();
            slot->Disconnect(this);
        }
        if (Parent)
            Parent->Children.erase(std::remove(Parent->Children.begin(), Parent->Children.end(), this),
                                   Parent->Children.end());
        --m_live;
    }

    // The pointer and those of all descendants are dead afterwards. The root must not be released
    // this way, since the renderer's m_root deletes it.
    void Release() override { delete this; }
    float GetHeight() override { return H; }
    void SetFontSize(int points) override { FontSize = points; }
    void SetPosition(float x, float y) override
    {
        X = x;
        Y = y;
    }
    void SetSize(float w, float h) override
    {
        W = w;
        H = h;
    }
    void SetAlignment(int alignment) override { Alignment = alignment; }
    void SetVisible(bool visible) override { Visible = visible; }
    void SetDepth(float depth) override { Depth = depth; }
    float GetWidth() override { return W; }
    float GetX() override { return X; }
    float GetY() override { return Y; }
    ITFTMeter* GetMeter() override { return Signals.Meter(); }
    ITFTMeter51* GetMeter51() override { return Signals.Meter51(); }
    ITFTLoudnessMeter* GetLoudnessMeter() override { return Signals.LoudnessMeter(); }
    ITFTClock* GetClock() override { return Signals.Clock(); }
    ITFTFilterGraph* GetFilterGraph() override { return Signals.FilterGraph(); }
    ITFTButtonList* GetButtonList() override { return Signals.ButtonList(); }
    ITFTDisplayButton* GetDisplayButton() override { return Signals.DisplayButton(); }
    ITFTCompressor* GetCompressor() override { return Signals.Compressor(); }
    ITFTSlider* GetSlider() override { return Signals.Slider(); }
    // The element is its own destroy signal, colour set and values; the getters return the same
    // object through another interface. Connect and Disconnect below are therefore those of the
    // destroy signal.
    Quor::Signalslot::ISignal* GetDestroySignal() override { return this; }
    ITFTColorSet* GetColors() override { return this; }
    ITFTFloatValue* GetTextFactor() override { return this; }
    ITFTTextValue* GetText() override { return this; }
    ITFTSwitchValue* GetColorMode() override { return this; }
    // The special interfaces are given out by kind, with the numbers the factory uses: 27 is from
    // CreatePicture, 12 from CreateAux, 10 from CreateParamDisplay, 17 from CreateEncoder. Other
    // kinds get null, so a drawer has to ask the right element.
    ITFTPicture* GetPicture() override { return Kind == 27 ? this : nullptr; }
    ITFTAuxControl* GetAuxControl() override { return Kind == 12 ? this : nullptr; }
    ITFTParamDisplay* GetParamDisplay() override { return Kind == 10 ? this : nullptr; }
    ITFTEncoder* GetEncoder() override { return Kind == 17 ? this : nullptr; }

    void SetImage(const void* data, uint32_t size) override
    {
        // With null data the size is ignored and the image emptied. Data with size 0 also leaves
        // an empty image, but is logged as SetImage(0), so the two can still be told apart in
        // Calls.
        Calls.push_back(data ? "SetImage(" + std::to_string(size) + ")" : std::string("SetImage(null)"));
        Image = data ? QByteArray(static_cast<const char*>(data), qsizetype(size)) : QByteArray();
    }
    void SetImagePosition(uint16_t position) override { Calls.push_back("SetImagePosition(" + std::to_string(position) + ")"); }
    void SetMode(int mode) override { Calls.push_back("SetMode(" + std::to_string(mode) + ")"); }
    void SetPreviewLevel(int level) override { Calls.push_back("SetPreviewLevel(" + std::to_string(level) + ")"); }
    void SetPreviewValue(int value) override { Calls.push_back("SetPreviewValue(" + std::to_string(value) + ")"); }
    void SetBusNumber(int bus) override { Calls.push_back("SetBusNumber(" + std::to_string(bus) + ")"); }
    void SetTouch(int touch) override { Calls.push_back("SetTouch(" + std::to_string(touch) + ")"); }
    void SetFunction(int function, int option, const char* text) override
    {
        // A call with 3, 1 and "Gain" is kept as SetFunction(3,1,"Gain"). A null text is written
        // as (null), which keeps it apart from an empty one.
        Calls.push_back("SetFunction(" + std::to_string(function) + "," + std::to_string(option) + ",\"" +
                        (text ? text : "(null)") + "\")");
    }
    // The element already implements SetText for its own text, so this second text needs an object
    // of its own.
    struct TFunctionText final : ITFTTextValue
    {
        void SetText(const char* text) override { Text = text ? text : ""; }
        std::string Text;
    };
    ITFTTextValue* GetFunctionText() override { return &FunctionText; }

    void SetColor(uint32_t argb, int role) override { Colors[role] = argb; }
    // Null becomes an empty text, because a std::string must not be assigned from a null pointer.
    void SetText(const char* text) override { Text = text ? text : ""; }
    // The two Set overloads differ just by argument type: a float is the text factor, a bool the
    // colour mode.
    void Set(float value) override { TextFactor = value; }
    void Set(bool value) override { ColorMode = value; }

    void Connect(Quor::Signalslot::ISlot* slot) override
    {
        // Null and repeated slots are ignored, so a listener is held once and hears of the
        // destruction once.
        if (!slot || std::find(m_slots.begin(), m_slots.end(), slot) != m_slots.end())
            return;
        m_slots.push_back(slot);
        slot->Connect(this);
    }
    void Disconnect(Quor::Signalslot::ISlot* slot) override
    {
        const auto it = std::find(m_slots.begin(), m_slots.end(), slot);
        if (it == m_slots.end())
            return;
        // As in the destructor, the slot is taken out before it is told, so a call back into
        // Disconnect ends at the search above.
        m_slots.erase(it);
        slot->Disconnect(this);
    }

    int Kind;
    RecordingElem* Parent;
    std::vector<RecordingElem*> Children;
    float X = 0, Y = 0, W = 0, H = 0, Depth = 0;
    int FontSize = 0;
    int Alignment = 0;
    bool Visible = true;
    float TextFactor = 0;
    bool ColorMode = false;
    // Keeps the last colour per role. The map sorts by role, so a dump does not depend on the
    // order in which a drawer set them.
    std::map<int, uint32_t> Colors;
    std::string Text; // Windows-1252 bytes
    // The kind's own object's calls, in order.
    std::vector<std::string> Calls;
    QByteArray Image; // the bytes of the last SetImage, copied as the library copies them
    TFunctionText FunctionText;
    // Built from Kind, so Kind has to stay declared above it: members are initialised in the order
    // of declaration.
    RecordingSignals Signals{Kind};

private:
    // Refers to the renderer's counter, which the destructor still writes to.
    int& m_live;
    std::vector<Quor::Signalslot::ISlot*> m_slots;
};

class RecordingOffScreen final : public ITFTOffScreen, public ITFTElemFactory
{
public:
    // The root counts itself, so Live is 1 for a renderer with no other elements. It is not
    // counted in Made, which the Create calls alone raise.
    RecordingOffScreen() : m_root(std::make_unique<RecordingElem>(1000, nullptr, Live)) {}
    ~RecordingOffScreen() { m_root.reset(); }

    void SetSize(int w, int h) override
    {
        Width = w;
        Height = h;
    }
    void SetCoordinateRange(int a, int b, int c, int d) override { Range = {a, b, c, d}; }
    void SetScale(float x, float) override { Scale = x; }
    int RenderTo(void*, uint32_t& value) override
    {
        // Nothing is drawn or copied. The call reports success with a size of 0 and is merely
        // counted, so a test can see how often a drawer asked for a picture.
        value = 0;
        ++Renders;
        return 0;
    }
    ITFTElem* GetRootElem() override { return m_root.get(); }
    ITFTElemFactory* GetElemFactory() override { return this; }
    void SetPaletteColor(uint32_t argb, int index) override { Palette[index] = argb; }
    void EndPalette() override { ++PaletteEnds; }
    const char16_t* GetDescription() override { return u"recording renderer"; }

// Each factory method differs only in the kind it stores. The cast needs a parent that is itself a
// RecordingElem; a null parent stays null. Rectangles share kind 1000 with the root, so the two
// are told apart by pointer and not by kind.
#define QUOR_MAKE(op, kind)                                                                                          \
    ITFTElem* op(ITFTElem* parent) override { ++Made; return new RecordingElem(kind, static_cast<RecordingElem*>(parent), Live); }
    QUOR_MAKE(CreateRect, 1000)
    QUOR_MAKE(CreatePicture, 27)
    QUOR_MAKE(CreateText, 1001)
    QUOR_MAKE(CreateButton, 2)
    QUOR_MAKE(CreateLabel, 1)
    QUOR_MAKE(CreateMeter, 4)
    QUOR_MAKE(CreateMeter51, 23)
    QUOR_MAKE(CreateLoudnessMeter, 22)
    QUOR_MAKE(CreateFader, 25)
    QUOR_MAKE(CreateClock, 3)
    QUOR_MAKE(CreateFilterGraph, 8)
    QUOR_MAKE(CreateDynGraph, 9)
    QUOR_MAKE(CreateAux, 12)
    QUOR_MAKE(CreateButtonList, 24)
    QUOR_MAKE(CreateDisplayButton, 21)
    QUOR_MAKE(CreateCompressor, 13)
    QUOR_MAKE(CreateParamDisplay, 10)
    QUOR_MAKE(CreateSlider, 26)
    QUOR_MAKE(CreateEncoder, 17)
    QUOR_MAKE(CreateUpDown, 14)
#undef QUOR_MAKE

    RecordingElem* Root() const { return m_root.get(); }

    // Elements alive now, against Made, which never falls. Live must stay declared before m_root:
    // the root's constructor raises it, and a later initialisation to 0 would wipe that count.
    int Live = 0;
    int Made = 0;
    int Width = 0, Height = 0;
    std::vector<int> Range;
    float Scale = 0;
    int Renders = 0;
    std::map<int, uint32_t> Palette;
    int PaletteEnds = 0;

private:
    std::unique_ptr<RecordingElem> m_root;
};

// The OpenGL service of the tests: it makes recording renderers and remembers the last one.
class FakeGLService final : public Quorapp::TQuorAppServiceBase, public IQuorServiceOpenGL
{
public:
    FakeGLService() { SetState(1, true); }
    bool Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&) override { return true; }
    bool Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&) override { return true; }
    Quorapp::IQuorAppService* GetService() override { return this; }
    ITFTOffScreen* CreateOffScreen(int, int) override
    {
        // The size asked for is ignored; Width and Height stay 0 until SetSize. The caller owns
        // the renderer and gives it back through DestroyRenderer, while Last merely points at the
        // newest one.
        Last = new RecordingOffScreen;
        return Last;
    }
    void DestroyRenderer(ITFTOffScreen* renderer) override
    {
        // Last is cleared so that it does not point at a deleted renderer. Destroying an older one
        // leaves it as it is.
        if (renderer == Last)
            Last = nullptr;
        delete static_cast<RecordingOffScreen*>(renderer);
    }
    uint32_t GetOptions(const uint32_t& mask) override { return 0 & mask; }
    bool SetOptions(const uint32_t&, uint32_t) override { return false; }

    RecordingOffScreen* Last = nullptr;
};

inline QString Hex(uint32_t value)
{
    // Eight digits with leading zeros, so 0xFF00 becomes 0000FF00 and colours line up with those
    // in trees written by hand.
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

inline QString Number(float value)
{
    // Six significant digits hide the rounding of a float: 0.1f reads 0.1 and not 0.100000001.
    return QString::number(double(value), 'g', 6);
}

// One line per record of the manager, in id order: "major/minor kind parent (x,y) wxh
// c<role>=colour… "text" tf<text factor> cm (colour mode) d<depth>". The parent is named by its id, "root" for the renderer's own root.
inline QStringList DumpTree(Quorkrgl::TQuorKRGLElemManager& manager, RecordingOffScreen& renderer)
{
    // All ids are gathered before a line is written, because a parent may have a higher id than
    // its child and would otherwise not be found yet.
    std::map<const ITFTElem*, uint32_t> ids;
    for (uint32_t id : manager.GetIDs())
        if (Quorkrgl::TGLElemInfo* info = manager.FindElem(id))
            ids[info->GetElem()] = id;
    const auto name = [](uint32_t id) {
        return QStringLiteral("%1/%2").arg(Quorkrgl::GLElemMajor(id)).arg(Quorkrgl::GLElemMinor(id));
    };
    QStringList lines;
    for (uint32_t id : manager.GetIDs()) {
        // The cast holds only for elements made by a RecordingOffScreen, so the manager must have
        // worked with such a renderer.
        auto* elem = static_cast<RecordingElem*>(manager.FindElem(id)->GetElem());
        // Stays "?" for a parent that is neither this renderer's root nor an element the manager
        // knows.
        QString parent = QStringLiteral("?");
        if (elem->Parent == renderer.Root())
            parent = QStringLiteral("root");
        else if (ids.count(elem->Parent))
            parent = name(ids[elem->Parent]);
        // A rectangle with id 1/2 under the root, 4 by 2.5 at the origin and at depth 1, gives
        // "1/2 k1000 in root (0,0) 4x2.5 d1".
        QString line = QStringLiteral("%1 k%2 in %3 (%4,%5) %6x%7")
                           .arg(name(id))
                           .arg(elem->Kind)
                           .arg(parent, Number(elem->X), Number(elem->Y), Number(elem->W), Number(elem->H));
        for (const auto& [role, argb] : elem->Colors)
            line += QStringLiteral(" c%1=%2").arg(role).arg(Hex(argb));
        if (!elem->Text.empty())
            line += QStringLiteral(" \"%1\"").arg(QString::fromLatin1(elem->Text.c_str()));
        // Settings still at their default are left out to keep lines short, while the depth is
        // written even when it is 0.
        if (elem->TextFactor != 0)
            line += QStringLiteral(" tf%1").arg(Number(elem->TextFactor));
        if (elem->ColorMode)
            line += QStringLiteral(" cm");
        // Just the byte count is shown. Image contents, font size, alignment and Calls are not in
        // the dump, so a test that cares for them has to read the element itself.
        if (!elem->Image.isEmpty())
            line += QStringLiteral(" image%1").arg(elem->Image.size());
        line += QStringLiteral(" d%1").arg(Number(elem->Depth));
        if (!elem->Visible)
            line += QStringLiteral(" hidden");
        lines << line;
    }
    return lines;
}

} // namespace tfttest
