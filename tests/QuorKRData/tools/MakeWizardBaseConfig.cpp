// Writes the guided set-up's base configuration that the program carries, as
// the source file src/QuorKRData/WizardBaseConfig.cpp: a new project whose
// network device 64 is labelled "Plemora", made with the data classes as they
// are. Run it again when the device classes give that device more to carry:
//   build/tests/QuorKRData/QuorMakeWizardBaseConfig src/QuorKRData/WizardBaseConfig.cpp
// Time, user and project ID are fixed so that the output only changes with the classes.
#include "KRClasses.h"
#include "KRHistory.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "IBaseDevice.h"

#include "BOBaseVector.h"
#include "QuorData.h"

#include <QSaveFile>
#include <cstdio>
#include <ctime>

using namespace Krd_ns;

namespace {

QByteArray BuildBaseConfig()
{
    TKRProject project(nullptr, 2, nullptr);
    project.AsPropertyManager()->SetPropText(QStringLiteral("Title"), QStringLiteral("Plemora"));
    Bo_ns::IBOBaseVector* devices = project.GetNetDevices();
    Bo_ns::IBlockObject* element = devices->NewElement();
    element->SetID(64, Bo_ns::sidNormal);
    devices->InsertElem(Bo_ns::BO_END_POS, element, true);
    auto* device = dynamic_cast<IBaseDevice*>(element);
    if (!device)
        return {};
    // A device of the guided set-up: its units come from the set-up, not from the new-device defaults.
    device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizType"), 1);
    device->SetupNewDevice();
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Plemora"));
    QByteArray bytes;
    if (TKRProjectFile::Write(project, TKRProjectFile::KindDVB, bytes) >= Bo_ns::iosError)
        return {};
    return bytes;
}

QByteArray SourceOf(const QByteArray& bytes)
{
    QByteArray text = "// Made by tests/QuorKRData/tools/MakeWizardBaseConfig.cpp; do not edit.\n"
                      "#include \"WizardBaseConfig.h\"\n\nnamespace Krd_ns {\n\n"
                      "const unsigned char WizardBaseConfig[] = {";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text += (i % 16 == 0) ? "\n    " : " ";
        text += QByteArray("0x") + QByteArray::number(uchar(bytes[i]), 16).rightJustified(2, '0') + ",";
    }
    text += "\n};\nconst quint32 WizardBaseConfigSize = " + QByteArray::number(bytes.size()) +
            ";\n\n} // namespace Krd_ns\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output .cpp>\n", argv[0]);
        return 2;
    }
    Bo_ns::InitQuorData();
    RegisterKRClasses();
    TProjectEnvironment environment;
    environment.Now = [] { return time_t(1767323045); };
    environment.UserName = [] { return QStringLiteral("Plemora"); };
    environment.Random = [](quint32) { return 0u; };
    TKRProject::SetEnvironment(environment);
    // Diary entries carry the user and the local time.
    THistoryUserSource user;
    user.SystemName = [](QString& name, quint32&) {
        name = QStringLiteral("Plemora");
        return true;
    };
    THistoryItem::SetUserSource(user);
    qputenv("TZ", "UTC");
    tzset();
    const QByteArray bytes = BuildBaseConfig();
    THistoryItem::SetUserSource(THistoryUserSource());
    TKRProject::SetEnvironment(TProjectEnvironment());
    UnregisterKRClasses();
    Bo_ns::DeinitQuorData();
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "the base configuration could not be written\n");
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(SourceOf(bytes)) < 0 || !file.commit())
        return 1;
    return 0;
}
