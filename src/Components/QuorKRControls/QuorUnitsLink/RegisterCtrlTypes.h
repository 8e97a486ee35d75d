#pragma once
// The control records' registration with the class broker, once per process, at the application's
// start before the controller factory exists.
void RegisterCtrlTypes();
