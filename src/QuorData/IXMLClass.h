#pragma once
// An XML class of the hardware database as the rest of the program reaches it:
// its GUI frames by name, its cached definition and its property definitions.
// Not reference counted; the database owns the class.
#include <QString>

namespace Bo_ns {

class IQuorClass;
class IQuorPropertyManager;
class TObjectsList;

class IXMLClass
{
public:
    // The frame (as a class object) or null; with a list, one entry per
    // control of the frame is appended to it.
    virtual IQuorClass* GetGUIFrame(const QString& frameName, TObjectsList* list) = 0;
    // The frame's layout hash; 0 for a frame the class does not have.
    virtual quint32 GetGUIFrameHash(const QString& frameName) = 0;
    // Rebuilds the class's entry in its data set's definition cache.
    virtual void CacheClassDef() = 0;
    // The frame's label; "0" for a frame the class does not have.
    virtual QString GetGUIFrameLabel(const QString& frameName) = 0;
    // The properties of the first property definition of that name (any case), or null.
    virtual IQuorPropertyManager* FindProperty(const QString& name) = 0;

protected:
    ~IXMLClass() = default;
};

} // namespace Bo_ns
