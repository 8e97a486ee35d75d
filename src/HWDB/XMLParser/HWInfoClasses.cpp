/*
 * Enters the hardware database's classes into the class broker, and takes them out again, by
 * walking one constant table. Each row pairs a class ID with a creation function made from the
 * Create template, so an object can be built from its ID and a parent alone. A process-wide flag
 * guards both directions: registering twice in a row, or unregistering without a registration,
 * does nothing. Registration also adds an item ID definition for fitters, which unregistering
 * leaves in place. A new class needs its include and its row here; both walks then pick it up.
 */
#include "HWInfoClasses.h"

#include "HWChangeMessage.h"
#include "HWChannel.h"
#include "HWConfigControlAction.h"
#include "HWConfigControlActionBehavior.h"
#include "HWDefine.h"
#include "HWDisplay.h"
#include "HWDisplayLine.h"
#include "HWEncoder.h"
#include "HWFctBlock.h"
#include "HWFitCondition.h"
#include "HWFitConnect.h"
#include "HWFitPart.h"
#include "HWFitter.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWKeyInfo.h"
#include "HWLogic.h"
#include "HWMetafile.h"
#include "HWPaintCmd.h"
#include "HWPartCombi.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWPartView.h"
#include "HWPatch.h"
#include "HWProperty.h"
#include "HWRelation.h"
#include "HWResource.h"
#include "HWRouting.h"
#include "HWSignal.h"
#include "HWStringInfo.h"
#include "HWStringList.h"
#include "XMLClass.h"
#include "XMLGUIControlDef.h"
#include "XMLGUIFrameDef.h"
#include "XMLProperty.h"
#include "XMLPropertyGroup.h"

#include "ItemIDConverter.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorItemIDDef.h"

#include <memory>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// Builds the class under the parent, then gives it its registered class ID.
template <class T> IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*&)
{
    // Only the parent is used. The class info reference is there to match the broker's function
    // type and is left unchanged.
    auto* object = new T(parent);
    object->GetClassInfo()->SetClassID(&T::ClassID);
    // The caller gets a raw pointer; nothing in this function keeps or deletes the object.
    return object;
}

// One registration entry. It holds plain pointers to constants and string literals that live as
// long as the program, so a row owns nothing and needs no cleanup.
struct TClassRow
{
    // The same pointer is handed to RegisterClass and to UnregisterClass.
    const TQuorClassID* classID;
    // The ID, the template argument and the name in a row must mean the same class; nothing here
    // compares them.
    TQuorCreateFunc create;
    const char* typeName;
};

// The classes of the database in registration order; each class enters its
// row here when it is built.
const TClassRow ClassRows[] = {
    {&ClassID_THWStringInfo, &Create<THWStringInfo>, "Hwinfo_ns::THWStringInfo"},
    {&ClassID_THWStringList, &Create<THWStringList>, "Hwinfo_ns::THWStringList"},
    {&ClassID_THWInfoRoot, &Create<THWInfoRoot>, "Hwinfo_ns::THWInfoRoot"},
    {&ClassID_THWDefine, &Create<THWDefine>, "Hwinfo_ns::THWDefine"},
    {&ClassID_THWChangeMessage, &Create<THWChangeMessage>, "Hwinfo_ns::THWChangeMessage"},
    {&ClassID_TXMLProperty, &Create<TXMLProperty>, "Hwinfo_ns::TXMLProperty"},
    {&ClassID_TXMLPropertyGroup, &Create<TXMLPropertyGroup>, "Hwinfo_ns::TXMLPropertyGroup"},
    {&ClassID_TXMLGUIFrameDef, &Create<TXMLGUIFrameDef>, "Hwinfo_ns::TXMLGUIFrameDef"},
    {&ClassID_TXMLGUIControlDef, &Create<TXMLGUIControlDef>, "Hwinfo_ns::TXMLGUIControlDef"},
    {&ClassID_TXMLClass, &Create<TXMLClass>, "Hwinfo_ns::TXMLClass"},
    {&ClassID_THWResource, &Create<THWResource>, "Hwinfo_ns::THWResource"},
    {&ClassID_THWProperty, &Create<THWProperty>, "Hwinfo_ns::THWProperty"},
    {&ClassID_THWPatch, &Create<THWPatch>, "Hwinfo_ns::THWPatch"},
    {&ClassID_THWRouting, &Create<THWRouting>, "Hwinfo_ns::THWRouting"},
    {&ClassID_THWRelation, &Create<THWRelation>, "Hwinfo_ns::THWRelation"},
    {&ClassID_THWPartMode, &Create<THWPartMode>, "Hwinfo_ns::THWPartMode"},
    {&ClassID_THWPartCombi, &Create<THWPartCombi>, "Hwinfo_ns::THWPartCombi"},
    {&ClassID_THWFctBlock, &Create<THWFctBlock>, "Hwinfo_ns::THWFctBlock"},
    {&ClassID_THWPartInfo, &Create<THWPartInfo>, "Hwinfo_ns::THWPartInfo"},
    {&ClassID_THWConfigControlActionBehavior, &Create<THWConfigControlActionBehavior>,
     "Hwinfo_ns::THWConfigControlActionBehavior"},
    {&ClassID_THWConfigControlAction, &Create<THWConfigControlAction>, "Hwinfo_ns::THWConfigControlAction"},
    {&ClassID_THWKeyInfo, &Create<THWKeyInfo>, "Hwinfo_ns::THWKeyInfo"},
    {&ClassID_THWLogic, &Create<THWLogic>, "Hwinfo_ns::THWLogic"},
    {&ClassID_THWSignal, &Create<THWSignal>, "Hwinfo_ns::THWSignal"},
    {&ClassID_THWChannel, &Create<THWChannel>, "Hwinfo_ns::THWChannel"},
    {&ClassID_THWEncoder, &Create<THWEncoder>, "Hwinfo_ns::THWEncoder"},
    {&ClassID_THWDisplay, &Create<THWDisplay>, "Hwinfo_ns::THWDisplay"},
    {&ClassID_THWDisplayLine, &Create<THWDisplayLine>, "Hwinfo_ns::THWDisplayLine"},
    {&ClassID_THWInterface, &Create<THWInterface>, "Hwinfo_ns::THWInterface"},
    {&ClassID_THWPaintCmd, &Create<THWPaintCmd>, "Hwinfo_ns::THWPaintCmd"},
    {&ClassID_THWPartView, &Create<THWPartView>, "Hwinfo_ns::THWPartView"},
    {&ClassID_THWMetafile, &Create<THWMetafile>, "Hwinfo_ns::THWMetafile"},
    {&ClassID_THWFitter, &Create<THWFitter>, "Hwinfo_ns::THWFitter"},
    {&ClassID_THWFitPart, &Create<THWFitPart>, "Hwinfo_ns::THWFitPart"},
    {&ClassID_THWFitConnect, &Create<THWFitConnect>, "Hwinfo_ns::THWFitConnect"},
    {&ClassID_THWFitCondition, &Create<THWFitCondition>, "Hwinfo_ns::THWFitCondition"},
};

// The flag is a local static returned by reference, so it is initialised at first use, even if
// that happens while other static objects are still being built.
bool& registered()
{
    static bool flag = false;
    return flag;
}

} // namespace

void RegisterHWInfoClasses()
{
    if (registered())
        return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once instead of entering the rows twice.
    registered() = true;
    TQuorClassBroker* broker = GetQuorClassBroker();
    if (!broker)
        internal::DebugOutput(QStringLiteral("Class Broker not initialized!"));
    for (const TClassRow& row : ClassRows)
        GetQuorClassBroker()->RegisterClass(row.classID, row.create, row.typeName);
    // The registry keeps the first definition of a name and owns what it takes.
    auto definition = std::make_unique<TQuorItemIDDef>(&THWFitter::Schema(), TNoFilter::Instance(), 0);
    // Ownership passes only on success. When the name is already taken, the unique_ptr keeps the
    // definition and deletes it at the end of the function.
    if (GetQuorClassBroker()->RegisterDataTypeDef(QStringLiteral("HWI_HWFITTER"), definition.get()))
        definition.release();
}

void UnregisterHWInfoClasses()
{
    if (!registered())
        return;
    // Clearing the flag lets a later RegisterHWInfoClasses walk the table again.
    registered() = false;
    for (const TClassRow& row : ClassRows)
        GetQuorClassBroker()->UnregisterClass(row.classID);
}

// Reports the flag only; the broker itself is not asked.
bool AreHWInfoClassesRegistered()
{
    return registered();
}

} // namespace Hwinfo_ns
