#include "SimConfigCheck.h"

#include "BigBinaryReader.h"

namespace DevSim {

namespace {

// Every nested content that holds blocks only is read too; the count of blocks read.
int CountBlocks(const QByteArray &content, int depth)
{
    const auto blocks = krtest::TBigBinaryReader::Blocks(content);
    if (!blocks)
        return 0;
    int count = int(blocks->size());
    if (depth < 8)
        for (const krtest::TBigBinaryBlock &block : *blocks)
            count += CountBlocks(block.Content, depth + 1);
    return count;
}

} // namespace

SimConfigCheck::Result SimConfigCheck::Check(const QByteArray &configuration)
{
    using krtest::TBigBinaryReader;
    Result result;
    const auto sections = TBigBinaryReader::Sections(configuration);
    if (!sections) {
        result.Text = "Configuration refused: not one big-binary stream with a right checksum";
        return result;
    }
    if (sections->size() != 2 || (*sections)[0].Kind != QLatin1String("QG6")) {
        result.Text = "Configuration refused: the global data (QG6) and one device section expected, " +
                      QByteArray::number(qsizetype(sections->size())) + " sections found";
        return result;
    }
    const krtest::TBigBinarySection &device = (*sections)[1];
    if (device.Kind != QLatin1String("QX6") && device.Kind != QLatin1String("QD6") && device.Kind != QLatin1String("QR6")) {
        result.Text = "Configuration refused: no device section but " + device.Kind.toLatin1();
        return result;
    }
    // The device's content is its child blocks, each with its size word; the global data's root
    // holds values whose sizes only their classes know, so its section is taken by its length.
    if (!TBigBinaryReader::Blocks(device.Content)) {
        result.Text = "Configuration refused: section " + device.Kind.toLatin1() + " not read to its end";
        return result;
    }
    const int blocks = CountBlocks(device.Content, 0);
    result.Valid = true;
    result.DeviceId = device.RootID;
    result.Text = "sections QG6 and " + device.Kind.toLatin1() + " (device " + QByteArray::number(device.RootID) +
                  "), " + QByteArray::number(blocks) + " blocks read to the end";
    return result;
}

} // namespace DevSim
