/*
 * Builds a file-type object with four properties and ties it to the parent's project through an
 * item-ID provider. The constructor does all the work in a fixed order: create the properties,
 * fill them, then activate the provider, so the object is complete when it becomes active. The
 * provider belongs to the object and goes with it.
 */
#pragma once
// A resource-file type as the hardware database's definitions make it in a
// project: an item-ID provider of the file-type schema with the type's facts.
#include "IDSchemes.h"
#include "KRFileManager.h"
#include "KRObject.h"

#include "IKRProject.h"
#include "ItemIDProvider.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <memory>

namespace krtest {

using namespace Krd_ns;
using namespace Bo_ns;

// The type number is the object's ID.
class TFileType : public TKRObject
{
public:
    TFileType(IBlockObject* parent, quint32 type, const QString& header, const QString& extension, quint32 maxWidth,
              quint32 maxHeight)
        : TKRObject(parent, type, false, 0)
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("FileHeaderID"), ttypString4096(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("FileExtension"), ttypString4096(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("ImageMaxWidth"), ttypUInt32(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("ImageMaxHeight"), ttypUInt32(), tstorLocal(), taccDirect(), tpresDefault()},
        };
        // The properties must exist before the setters below address them by name.
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
        SetPropText(QStringLiteral("FileHeaderID"), header);
        SetPropText(QStringLiteral("FileExtension"), extension);
        SetPropUInt32(QStringLiteral("ImageMaxWidth"), maxWidth);
        SetPropUInt32(QStringLiteral("ImageMaxHeight"), maxHeight);
        // The parent must be an IKRObject inside a project, as both results are used directly.
        IKRProject* project = dynamic_cast<IKRObject*>(parent)->GetProject();
        m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project->AsIR(),
                                                       FindIDSchema(TKRFileManager::FileTypeSchema), nullptr);
        m_provider->Activate();
    }
    // The provider was given this object's pointer, so it is released before the TKRObject base is
    // torn down.
    ~TFileType() override { m_provider.reset(); }

private:
    std::unique_ptr<TItemIDProvider> m_provider;
};

} // namespace krtest
