// The pass every part definition runs once the XML import has read the whole
// data set: checks of its modes and signal lists, reported as import
// messages, and its key, display and encoder totals with the numbering
// offsets of its sub parts.
#include "HWPartInfo.h"

#include "HWFctBlock.h"
#include "HWInfoRoot.h"
#include "HWPartMode.h"
#include "HWPartView.h"
#include "IHWInfoDB.h"

#include "ListObject.h"
#include "QuorDataTrace.h"
#include "TQuorFI.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Has one bit for each of the 32 possible block numbers, so passing it to ElementsOfBlocks selects
// elements whatever block they stand in.
constexpr quint32 AllBlocks = 0xFFFFFFFF;
// Sub parts deeper than this are taken for a cycle of part types.
constexpr int MaxSubPartDepth = 16;

} // namespace

// Messages from this pass carry text only, whereas ReportImport also hands over the XML element.
// The trace is written even when GetDB returns null, so a finding leaves a record without a
// database.
void THWPartInfo::ReportAfterImport(const QString& text)
{
    internal::Trace(0x2003, text);
    if (IHWInfoDB* db = GetDB())
        db->AddMessage(text);
}

// Entries that do not cast to THWInfo are dropped, so the result can be shorter than the list
// GetUniqueElems fills. Callers that compare its size count only the elements that passed the
// cast. The vector holds plain pointers and deletes nothing.
std::vector<THWInfo*> THWPartInfo::ElementsOfBlocks(quint32 kind, quint32 mask)
{
    TObjectsList list;
    GetUniqueElems(kind, mask, &list);
    std::vector<THWInfo*> elements;
    for (const TListObject& entry : list)
        if (auto* element = dynamic_cast<THWInfo*>(entry.GetObject<IHWInfo>()))
            elements.push_back(element);
    return elements;
}

// The results of the two Validate calls are not used: a finding in one check does not keep the
// later ones, the totals or the views from running. CreateMetaData starts at depth 0 here and
// raises the depth itself as it descends into sub parts.
void THWPartInfo::AfterParsing()
{
    CheckModes();
    ValidateSubParts();
    ValidateAutoConnect();
    CheckSignalLists();
    CreateMetaData(0);
    {
        Quorinfo_ns::TQuorFI trace(u"THWPartInfo::AddConfigRules");
    }
    for (quint32 v = 0; v < m_views.Size(); ++v)
        if (auto* view = dynamic_cast<THWPartView*>(m_views.At(v)))
            view->StorePaintCmds();
}

void THWPartInfo::CheckModes()
{
    // A missing default mode ends the check at once, so the function block tests below do not run
    // for such a part.
    if (!FindPartMode(quint32(m_defaultMode))) {
        ReportAfterImport(
            QStringLiteral("XML Import error: Part %1 : specified DefaultMode(%2) does not exist")
                .arg(GetName())
                .arg(quint32(m_defaultMode)));
        return;
    }
    // Gathers the active blocks of all modes; the second loop needs the complete set, so it cannot
    // be merged into this one.
    quint32 used = 0;
    for (quint32 m = 0; m < m_partModes.Size(); ++m) {
        auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(m));
        if (!mode)
            continue;
        const quint32 active = mode->GetActiveFctBlockBits();
        for (quint32 n = 0; n < 32; ++n) {
            if (!(active & (1u << n)))
                continue;
            // The bit is set before the lookup, so a number without a block is marked as well.
            // With active bits 0x5, n = 0 and n = 2 reach this line, and a missing block 2 is
            // reported for this mode.
            used |= 1u << n;
            if (!FindFctBlock(n))
                ReportAfterImport(
                    QStringLiteral("XML Import Error: Part \"%1\" Mode \"%2\" refers to non-existing "
                                   "Function Block with ID=%3!\n")
                        .arg(GetName(), mode->GetLabel())
                        .arg(n));
        }
    }
    // Looks the other way round, for blocks that no mode activates. The warning comes once for
    // each mode whose BitFilter still lets the block through: with two modes that have all filter
    // bits set, one unused block gives two messages. Clearing the block's bit in a mode's filter
    // silences that mode.
    for (quint32 b = 0; b < m_fctBlocks.Size(); ++b) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(b));
        if (!block || (used & FctBlockBit(block->GetID())))
            continue;
        for (quint32 m = 0; m < m_partModes.Size(); ++m) {
            auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(m));
            if (mode && (mode->GetBitFilter() & FctBlockBit(block->GetID())))
                ReportAfterImport(
                    QStringLiteral("XML Import Warning: Part \"%1\" FunctionBlock with ID=%2 is not "
                                   "used in any PartMode or Option OR excluded using partMode "
                                   "<BitFilter>!\n")
                        .arg(GetName())
                        .arg(block->GetID()));
        }
    }
}

// Applies the same limit twice, first to each block alone and then to the union of the blocks a
// mode activates. Two blocks with two lists each pass the first test, but a mode that combines
// them can reach four and is reported.
void THWPartInfo::CheckSignalLists()
{
    for (quint32 b = 0; b < m_fctBlocks.Size(); ++b) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(b));
        if (block && ElementsOfBlocks(THWFctBlock::cidSignals, FctBlockBit(block->GetID())).size() > 2)
            ReportAfterImport(
                QStringLiteral("XML Import warning: Part %1: Do not define more than 2 Signal lists "
                               "per Fct block!  TIOChannel::GetSignalID() has only limited "
                               "capabilities to distinguish between HWDB SigLists!\n")
                    .arg(GetName()));
    }
    for (quint32 m = 0; m < m_partModes.Size(); ++m) {
        auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(m));
        if (mode && ElementsOfBlocks(THWFctBlock::cidSignals, mode->GetActiveFctBlockBits()).size() > 2)
            ReportAfterImport(QStringLiteral("XML Import warning: Part %1 Mode %2: Do not define partmodes "
                                             "combining function blocks with signal lists! "
                                             "TIOChannel::GetSignalID() has only limited capabilities to "
                                             "distinguish between HWDB SigLists!\n")
                                  .arg(GetName(), mode->GetLabel()));
    }
}

// Works recursively: each sub part type gets its own totals first, then its counts are added to
// the ones of this part. A type used by several sub parts is calculated again for each use.
void THWPartInfo::CreateMetaData(int depth)
{
    // Counts what the blocks define directly and serves only the warning about mixing own elements
    // with sub parts; the totals below are gathered separately.
    quint32 own = 0;
    for (quint32 b = 0; b < m_fctBlocks.Size(); ++b)
        if (auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(b)))
            own += block->KeyInfos().Size() + block->DisplayInfos().Size() + block->EncoderInfos().Size();
    const std::vector<THWInfo*> subParts = ElementsOfBlocks(THWFctBlock::cidSubParts, AllBlocks);
    if (!subParts.empty() && own != 0)
        ReportAfterImport(QStringLiteral("XML Import warning: Module %1 has subunits AND elements defined!")
                              .arg(GetName()));
    // The counters start with the part's own elements, so the first sub part is numbered behind
    // them.
    quint32 keys = quint32(ElementsOfBlocks(THWFctBlock::cidKeyInfos, AllBlocks).size());
    quint32 displays = quint32(ElementsOfBlocks(THWFctBlock::cidDisplayInfos, AllBlocks).size());
    quint32 encoders = quint32(ElementsOfBlocks(THWFctBlock::cidEncoderInfos, AllBlocks).size());
    auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
    for (THWInfo* subPart : subParts) {
        const qint32 type = subPart->GetPropInt32(QStringLiteral("TypeID"));
        // A sub part without a type is passed over silently: it gets no offsets and adds nothing
        // to the totals.
        if (type == 0)
            continue;
        auto* part = root ? dynamic_cast<THWPartInfo*>(root->Parts().GetByID(quint32(type))) : nullptr;
        if (!part) {
            ReportAfterImport(QStringLiteral("XML Import error: Sub part type unknown: %1").arg(type));
            continue;
        }
        // A part that contains itself, directly or through others, would never end.
        if (part == this || depth >= MaxSubPartDepth) {
            // Direct containment shows at once as part == this. A longer cycle, such as A in B in
            // A, is stopped only by the depth limit: calls go down to depth 16, and there the sub
            // part is reported instead of entered. It then adds nothing to the totals.
            ReportAfterImport(QStringLiteral("XML Import error: Part %1 contains itself as sub part type %2")
                                  .arg(GetName())
                                  .arg(type));
            continue;
        }
        // Has to run before the counts of this type are read below, because the type may not have
        // had its own totals calculated yet.
        part->CreateMetaData(depth + 1);
        // The offsets are stored before the counters grow, so each sub part starts where the
        // previous one ended. With no own keys and two sub parts of 10 keys each, the offsets are
        // 0 and 10 and the total is 20.
        subPart->SetPropUInt32(QStringLiteral("KeyOffset"), keys);
        subPart->SetPropUInt32(QStringLiteral("DisplayOffset"), displays);
        subPart->SetPropUInt32(QStringLiteral("EncoderOffset"), encoders);
        keys += part->GetMetaKeyCount();
        displays += part->GetMetaDisplayCount();
        encoders += part->GetMetaEncCount();
    }
    // A part without strips counts as one strip.
    const quint32 strips = m_stripCount > 0 ? quint32(m_stripCount) : 1;
    // The stored totals are per strip, by integer division: 24 keys on 8 strips give 3, and a
    // remainder is dropped. The offsets set above are not divided.
    SetMetaCounts(keys / strips, displays / strips, encoders / strips);
}

} // namespace Hwinfo_ns
