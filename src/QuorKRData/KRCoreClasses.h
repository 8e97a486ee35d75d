#pragma once
// Registration of the project-core classes (and of the stand-ins the project
// is declared with) with the class registry, so that containers can make
// their elements while a project is read. A second registration does nothing
// until the classes are unregistered.
namespace Krd_ns {

void RegisterKRCoreClasses();
void UnregisterKRCoreClasses();

} // namespace Krd_ns
