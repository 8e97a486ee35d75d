/*
 * Gives the editor kinds' registration a body without any effect.
 */
#include "EditorFrameworkStandin.h"


void RegisterEditorTypes() {}
