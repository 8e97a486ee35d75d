#pragma once
// A file of the file database: it lets the database's users reach the file's content.

namespace Bo_ns {
class TBlockStream;
}

namespace Filedb {

class IQuorFileDBItem
{
public:
    virtual ~IQuorFileDBItem() = default;
    virtual Bo_ns::TBlockStream* GetMemoryStream() = 0;
};

} // namespace Filedb
