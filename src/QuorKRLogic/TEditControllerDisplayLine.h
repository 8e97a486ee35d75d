#pragma once
// The controller behind the line list of one panel display: number, mode, parameter and layer of
// each line, the last three edited in place with drop-down lists that the hardware database
// fills. A mode that shows an encoder's value has a parameter; the others show none. Main thread
// only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include "IVSTInplaceEdit.h"

#include <memory>

namespace Krd_ns {
class IDisplayLine;
}
namespace Quor_ctrls {
class TQuorIntCtrl;
}

class TEditControllerDisplayLine : public TEditControllerKRBOBase, public IVSTInplaceEdit
{
public:
    // The hardware database's link names of the columns' lists and of the encoder probe.
    static const QString kModesLink;
    static const QString kEncodersLink;
    static const QString kLayersLink;
    static const QString kUsesEncoderLink;

    TEditControllerDisplayLine(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDisplayLine() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDisplayLine"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindDisplayLine; }
    QString GetContextCaption() override { return QStringLiteral("DisplayLine"); }
    QString GetElementName() override { return QStringLiteral("Display"); }
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    // The in-place editor of a cell: a hidden drop-down list on the owner holding the column's
    // items; none for a column without one.
    virtual void CreateEditor(QWidget* owner, Bo_ns::IQuorEditObject* object, int column, QWidget*& editLink);
    virtual void IsCellEditable(QWidget* owner, Bo_ns::IQuorEditObject* object, int column, bool& allowed);
    // Writes the chosen item's value to the column's property of the selected lines.
    virtual void EditChanged(QWidget* editLink, Bo_ns::IQuorEditObject* object, int column, QWidget* editor);

    // IVSTInplaceEdit
    void CreateInplaceEditor(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                             QWidget*& editLink) override;
    void InplaceEditing(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                        bool& allowed) override;
    void InplaceEditChanged(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                            QWidget* editor) override;

    // Whether the line's mode shows an encoder, as the hardware database tells.
    bool UsesEncoder(Krd_ns::IDisplayLine* line);
    static Krd_ns::IDisplayLine* AsLine(Bo_ns::IQuorEditObject* object);
    // The column's link name; empty for a column without a list.
    static QString LinkNameOf(int column);

private:
    // Change Property on the selected lines; the selection is read as the GUI lock holds it.
    template <typename T> bool ChangeSelected(T value, const QString& name, const QString& text);

    std::unique_ptr<Quor_ctrls::TQuorIntCtrl> FEncoderProbe;
};
