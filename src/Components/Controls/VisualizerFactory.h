#pragma once
// Makes the visualizer that fits a view control's class. The visualizers need
// widgets, which this library does not link: the program installs the factory
// at start-up; without one no control gets a visualizer.
#include <functional>

class QObject;
class IVisualizer;
class TQuorEditControllerBase;

using TQuorVisualizerFactory = std::function<IVisualizer *(TQuorEditControllerBase *controller, QObject *control)>;

void SetVisualizerFactory(TQuorVisualizerFactory factory);
// None without an installed factory, for no control or a control of no known class.
IVisualizer *CreateVisualizer(TQuorEditControllerBase *controller, QObject *control);
