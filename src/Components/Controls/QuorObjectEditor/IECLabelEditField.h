#pragma once
// The edit field a label-edit provider works on. The fields are widgets, which this library does
// not link: the program installs the maker at start-up; without one no control is an edit field.
#include <QString>

#include <functional>
#include <memory>

class QObject;
class TECLabelEditGUIProvider;

class IECLabelEditField
{
public:
    virtual ~IECLabelEditField() = default;
    virtual QObject *GetControl() const = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString &text) = 0;
    // The changed, not yet applied colour 0x00DDFFC2, or the window colour.
    virtual void SetModifiedColor(bool modified) = 0;
};

// Binds a control to a provider (its focus, key and change events go to the provider while the
// field lives), or answers none when the control is no edit field.
using TECLabelEditFieldMaker =
    std::function<std::unique_ptr<IECLabelEditField>(QObject *control, TECLabelEditGUIProvider *provider)>;
void SetLabelEditFieldMaker(TECLabelEditFieldMaker maker);
