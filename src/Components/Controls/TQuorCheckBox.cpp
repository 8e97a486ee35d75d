#include "TQuorCheckBox.h"

namespace Quor_ctrls {

TQuorCheckBox::TQuorCheckBox(QWidget* parent) : TQuorConfigurable<QCheckBox>(parent)
{
    // The user's clicks only: values the action sets raise nothing.
    connect(this, &QCheckBox::clicked, this, [this] { FireEvent(1); });
}

} // namespace Quor_ctrls
