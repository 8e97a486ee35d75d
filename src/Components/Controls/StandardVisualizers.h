#pragma once
// The visualizer factory of the program's views, by the control's class, in this order: tree,
// combo box, tab bar, grid and rich edit; none for any other control or none. The program
// installs it with SetVisualizerFactory at start-up.
class QObject;
class IVisualizer;
class TQuorEditControllerBase;

IVisualizer *CreateStandardVisualizer(TQuorEditControllerBase *controller, QObject *control);
