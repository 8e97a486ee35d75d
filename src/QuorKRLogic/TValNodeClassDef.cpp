/*
 * Walks the whole project tree once, in the constructor, and enters each object of the named class
 * into the variant list, where equal configurations collapse into one entry. A null project leaves
 * the list empty.
 */
#include "TValNodeClassDef.h"

#include "IKRObject.h"
#include "IKRProject.h"

#include "BlockObjectSet.h"
#include "IBlockObject.h"

#include <algorithm>
#include <vector>

using namespace Bo_ns;
using namespace Krd_ns;

TValNodeClassDef::TValNodeClassDef(IKRProject* project, const QString& className)
    : TValidationBaseNode(Kind), FProject(project), FVariants(nullptr, QStringLiteral("ObjectClassDefVariants"))
{
    // The name must be set before the walk, which reads it back as the class to look for.
    SetName(className);
    IKRObject* root = FProject ? FProject->AsKRO() : nullptr;
    if (root)
        CollectClassObjects(root->AsBO());
}

void TValNodeClassDef::CollectClassObjects(IBlockObject* root)
{
    const QString name = GetName();
    // A stack of its own rather than the call stack: a project tree may be deep.
    std::vector<IBlockObject*> pending{root};
    while (!pending.empty()) {
        IBlockObject* block = pending.back();
        pending.pop_back();
        if (!block)
            continue;
        if (auto* object = dynamic_cast<IKRObject*>(block))
            if (block->GetClassName().compare(name, Qt::CaseInsensitive) == 0)
                AddObjectVariant(FVariants, object);
        if (!block->HasChilds())
            continue;
        // Only the children just pushed are reversed, so the first child is popped first: [X] with
        // children A, B becomes [X, B, A]. This keeps document order, which decides which object
        // represents a variant.
        const size_t first = pending.size();
        for (IBlockObject* child : *block->GetChildren())
            pending.push_back(child);
        std::reverse(pending.begin() + std::ptrdiff_t(first), pending.end());
    }
}
