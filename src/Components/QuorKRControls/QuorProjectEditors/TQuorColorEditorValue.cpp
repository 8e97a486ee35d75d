/*
 * Resolves the value a colour editor works on in steps, from the data source to its selected
 * object, that object's property manager and finally the named property. Each reading step builds
 * on the one before and passes a null on, so callers need to test only the last result. Nothing is
 * cached; every call follows the current selection. Writing takes a shorter path, straight to the
 * data source.
 */
#include "TQuorColorEditorValue.h"

#include "TQuorEditControllerBase.h"
#include "TQuorEditorBase.h"

#include "IKRObject.h"

#include "IQuorPropertyManager.h"
#include "QuorPropertyManager.h"

Krd_ns::IKRObject* TQuorColorEditorValue::SelectedObject(TQuorEditorBase& editor)
{
    TQuorEditControllerBase* source = editor.GetDataSource();
    if (!source || !editor.GetProvider())
        return nullptr;
    return dynamic_cast<Krd_ns::IKRObject*>(source->GetSelectedObject());
}

bool TQuorColorEditorValue::HasProperty(TQuorEditorBase& editor, const QString& propertyName)
{
    Krd_ns::IKRObject* object = SelectedObject(editor);
    Bo_ns::TQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
    // An empty property name counts as no property and is turned away before the manager is asked.
    return manager && !propertyName.isEmpty() && manager->HasProperty(propertyName, true);
}

Bo_ns::IQuorClass* TQuorColorEditorValue::BoundObject(TQuorEditorBase& editor, const QString& propertyName)
{
    if (!HasProperty(editor, propertyName))
        return nullptr;
    // The chain is followed again without null tests because HasProperty has just proved both
    // links; this holds only while nothing changes the selection between the two calls.
    return SelectedObject(editor)->AsPropertyManager()->GetPropObject(propertyName, true);
}

Bo_ns::IQuorPropertyManager* TQuorColorEditorValue::BoundManager(TQuorEditorBase& editor, const QString& propertyName)
{
    // Null also when the property holds an object that is no property manager.
    return dynamic_cast<Bo_ns::IQuorPropertyManager*>(BoundObject(editor, propertyName));
}

bool TQuorColorEditorValue::Write(TQuorEditorBase& editor, const QString& propertyName, int value, QObject* control)
{
    TQuorEditControllerBase* source = editor.GetDataSource();
    return source && source->SetProperty<int>(value, propertyName, control, QString());
}

bool TQuorColorEditorValue::Write(TQuorEditorBase& editor, const QString& propertyName, const QString& value,
                                  QObject* control)
{
    TQuorEditControllerBase* source = editor.GetDataSource();
    return source && source->SetProperty<QString>(value, propertyName, control, QString());
}
