#pragma once
// The program's visualizer factory, by the view control's class in this order: tree, TFT view
// designer, unit painter, combo box, tab bar, grid, rich edit; a class derived from one of them
// gets its visualizer. None for any other control or none. The unit painter's visualizer is not
// built yet, so a unit painter gets none. The program installs it with SetVisualizerFactory.
class QObject;
class IVisualizer;
class TQuorEditControllerBase;

IVisualizer* CreateKRVisualizer(TQuorEditControllerBase* controller, QObject* control);
