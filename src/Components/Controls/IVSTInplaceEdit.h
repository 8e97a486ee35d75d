#pragma once
// What a controller offers when it edits the cells of its tree itself; the tree visualizer finds
// it by a dynamic cast of the controller. Without it the tree's own line edit serves.
namespace Bo_ns {
class IQuorEditObject;
}
class QWidget;
class TVTFilterableStringTree;

class IVSTInplaceEdit
{
public:
    // The editor of a cell (made on the tree's viewport), or none for the tree's own.
    virtual void CreateInplaceEditor(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                                     QWidget*& editLink) = 0;
    // Whether the cell may be edited; allowed comes in true.
    virtual void InplaceEditing(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                                bool& allowed) = 0;
    // The edit is accepted: the editor holds the new content.
    virtual void InplaceEditChanged(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                                    QWidget* editor) = 0;

protected:
    ~IVSTInplaceEdit() = default;
};
