#include "VisualizerFactory.h"

namespace {
TQuorVisualizerFactory &factory()
{
    static TQuorVisualizerFactory f;
    return f;
}
} // namespace

void SetVisualizerFactory(TQuorVisualizerFactory f)
{
    factory() = std::move(f);
}

IVisualizer *CreateVisualizer(TQuorEditControllerBase *controller, QObject *control)
{
    return control && factory() ? factory()(controller, control) : nullptr;
}
