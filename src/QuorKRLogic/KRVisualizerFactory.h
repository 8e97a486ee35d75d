#pragma once
// The program's visualizer factory, by the view control's class in this order: tree, TFT view
// designer, unit painter, combo box, tab bar, grid, rich edit; a class derived from one of them
// gets its visualizer. None for any other control or none. The unit painter lies above the
// controllers, so the program makes its visualizer before asking this factory, and installs both
// with SetVisualizerFactory.
class QObject;
class IVisualizer;
class TQuorEditControllerBase;

IVisualizer* CreateKRVisualizer(TQuorEditControllerBase* controller, QObject* control);
