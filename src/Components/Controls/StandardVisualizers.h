#pragma once
// The visualizer factory of the program's views, by the control's class: tree,
// combo box, tab bar and rich edit; none for any other control. The program
// installs it with SetVisualizerFactory at start-up.
class QObject;
class IVisualizer;
class TQuorEditControllerBase;

IVisualizer *CreateStandardVisualizer(TQuorEditControllerBase *controller, QObject *control);
