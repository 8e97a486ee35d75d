/*
 * Holds a set of controller pointers. Registering stores the pointer only and leaves the
 * controller's own container link alone; unregistering and releasing clear that link, but just
 * where it still points here. The destructor itself clears no link, ReleaseControllers does.
 */
#include "TQuorECContainerBase.h"

#include "TQuorEditControllerBase.h"

#include "ListObject.h"
#include "WideFormat.h"

using namespace Bo_ns;

TQuorECContainerBase::TQuorECContainerBase() : m_data(std::make_unique<TQuorECContainerData>()) {}

TQuorECContainerBase::~TQuorECContainerBase() = default;

bool TQuorECContainerBase::RegisterController(IQuorEditController *controller)
{
    if (TQuorEditControllerBase *self = controller ? controller->GetSelf() : nullptr)
        m_data->Controllers.insert(self);
    // The answer is true for null and for a repeated controller too; the set takes neither.
    return true;
}

bool TQuorECContainerBase::UnregisterController(IQuorEditController *controller)
{
    TQuorEditControllerBase *self = controller ? controller->GetSelf() : nullptr;
    if (!self || m_data->Controllers.erase(self) == 0)
        return false;
    if (self->GetContainer() == this)
        self->SetContainer(nullptr);
    return true;
}

uint32_t TQuorECContainerBase::GetControllerCount()
{
    return uint32_t(m_data->Controllers.size());
}

uint32_t TQuorECContainerBase::GetControllers(TObjectsList *list)
{
    if (!list)
        return 0;
    // Appended to what the list already holds; the answer counts the controllers, not the list's
    // entries.
    for (TQuorEditControllerBase *controller : m_data->Controllers)
        list->Add(TListObject(static_cast<IQuorEditObject *>(controller)));
    return uint32_t(m_data->Controllers.size());
}

void TQuorECContainerBase::ReleaseControllers()
{
    while (!m_data->Controllers.empty()) {
        TQuorEditControllerBase *controller = *m_data->Controllers.begin();
        // Out of the set before its link is cleared, and the loop starts again at begin(), so no
        // iterator has to survive SetContainer.
        m_data->Controllers.erase(m_data->Controllers.begin());
        if (controller->GetContainer() == this)
            controller->SetContainer(nullptr);
    }
}

QString TQuorECContainerBase::GetName()
{
    return platform::WideFormat::sprintf(u"ECContainerBase(0x%08x)", quintptr(this));
}

bool TQuorECContainerBase::Contains(const TQuorEditControllerBase *controller) const
{
    return m_data->Controllers.count(const_cast<TQuorEditControllerBase *>(controller)) != 0;
}
