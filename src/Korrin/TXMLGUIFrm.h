#pragma once
// The property editors of one project object, as a named GUI frame definition of the object's
// class describes them: a property-manager controller as the data source and an editor container
// that builds the page in the frame's panel. Main thread only.
#include "TBaseFrame.h"

#include <memory>

class TEditControllerPropMan;
class TQuorEditorContainer;

namespace Bo_ns {
class IQuorClass;
}

class TXMLGUIFrm : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TXMLGUIFrm(QWidget* owner = nullptr);
    ~TXMLGUIFrm() override;

    // The GUI frame definition the page is built from.
    void SetGUIFrame(const QString& name);
    // The edited object (none for an empty page), refreshed when refresh is set.
    void SetObject(Bo_ns::IQuorClass* object, bool refresh);
    TEditControllerPropMan* GetController() const { return m_controller.get(); }
    TQuorEditorContainer* GetEditorContainer() const { return m_editors.get(); }

    void OnEnableFrame() override;
    void OnDisableFrame() override;

    QWidget* Panel1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TEditControllerPropMan> m_controller;
    std::unique_ptr<TQuorEditorContainer> m_editors;
};
