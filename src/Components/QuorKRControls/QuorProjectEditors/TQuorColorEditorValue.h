#pragma once
// How the colour and key-colour editors reach the value they edit: the selected project object
// of the data-source controller, only while the frame's container has a provider, and a named
// property of it; and how they write a value: as a property change of the data-source controller
// with an empty value text, one undo step. Main thread only.
#include <QString>

class QObject;
class TQuorEditorBase;
namespace Bo_ns {
class IQuorClass;
class IQuorPropertyManager;
} // namespace Bo_ns
namespace Krd_ns {
class IKRObject;
}

class TQuorColorEditorValue
{
public:
    // The data-source controller's selected object as a project object; null without a data
    // source, without the container's provider or when the selection is no project object.
    static Krd_ns::IKRObject* SelectedObject(TQuorEditorBase& editor);
    // The object held by the property of the selected object; null when it has no such property.
    static Bo_ns::IQuorClass* BoundObject(TQuorEditorBase& editor, const QString& propertyName);
    // The same as a property manager (a colour item's "__color_idx" and "flash").
    static Bo_ns::IQuorPropertyManager* BoundManager(TQuorEditorBase& editor, const QString& propertyName);
    // Whether the selected object has the property.
    static bool HasProperty(TQuorEditorBase& editor, const QString& propertyName);

    // Writes through the data-source controller; true when an object took the value.
    static bool Write(TQuorEditorBase& editor, const QString& propertyName, int value, QObject* control);
    static bool Write(TQuorEditorBase& editor, const QString& propertyName, const QString& value, QObject* control);
};
