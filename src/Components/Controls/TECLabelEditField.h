#pragma once
// The label-edit provider's binding to a line edit: the field's focus, keys and edits go to the
// provider beside the field's own handling, which comes back unchanged when the binding goes.
#include "IECLabelEditField.h"

#include <QPointer>

class QLineEdit;

class TECLabelEditField : public IECLabelEditField
{
public:
    TECLabelEditField(QLineEdit *edit, TECLabelEditGUIProvider *provider);
    ~TECLabelEditField() override;
    TECLabelEditField(const TECLabelEditField &) = delete;
    TECLabelEditField &operator=(const TECLabelEditField &) = delete;

    QObject *GetControl() const override;
    QString GetText() const override;
    void SetText(const QString &text) override;
    void SetModifiedColor(bool modified) override;

    // The maker the program installs: a binding for a line edit, none for any other control.
    static std::unique_ptr<IECLabelEditField> Make(QObject *control, TECLabelEditGUIProvider *provider);
    static void Install();

private:
    class Listener;
    QPointer<QLineEdit> m_edit;
    std::unique_ptr<Listener> m_listener;
};
